#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

// Names of an enumeration's values, so scene files can write "MiddleCenter" instead of 4.
class EnumNames {
 public:
  using Table = std::vector<std::pair<std::string, int>>;

  template <class E>
  static void Register(Table names) {
    Put(typeid(E), std::move(names));
  }
  // The names of an enumeration type; null when none were registered.
  static const Table* Find(const std::type_info& type);

 private:
  static void Put(const std::type_info& type, Table names);
};

}  // namespace engine
