/*
 * Keeps one table of value names per enumeration type for the whole program; registering a type
 * again replaces its table, and lookups return pointers into the map.
 */
#include "engine/events/EnumNames.h"

#include <map>

namespace engine {

namespace {
std::map<std::type_index, EnumNames::Table>& Tables() {
  static std::map<std::type_index, EnumNames::Table> tables;
  return tables;
}
}  // namespace

void EnumNames::Put(const std::type_info& type, Table names) {
  Tables()[std::type_index(type)] = std::move(names);
}

const EnumNames::Table* EnumNames::Find(const std::type_info& type) {
  auto it = Tables().find(std::type_index(type));
  return it == Tables().end() ? nullptr : &it->second;
}

}  // namespace engine
