/*
 * Keeps two maps from type name to factory, one making uniquely owned components and one making
 * shared data objects, and builds instances by looking the name up.
 */
#include "engine/reflect/TypeRegistry.h"

#include "engine/reflect/FieldVisitor.h"

namespace engine {

std::map<std::string, std::function<std::unique_ptr<Component>()>>& TypeRegistry::Components() {
  // Built on first call, so registrations that run during static initialisation find a live map
  // whatever their order.
  static std::map<std::string, std::function<std::unique_ptr<Component>()>> m;
  return m;
}

std::map<std::string, std::function<std::shared_ptr<Object>()>>& TypeRegistry::Objects() {
  static std::map<std::string, std::function<std::shared_ptr<Object>()>> m;
  return m;
}

std::unique_ptr<Component> TypeRegistry::CreateComponent(const std::string& name) {
  auto it = Components().find(name);
  return it == Components().end() ? nullptr : it->second();
}

std::shared_ptr<Object> TypeRegistry::CreateObject(const std::string& name) {
  auto it = Objects().find(name);
  return it == Objects().end() ? nullptr : it->second();
}

// Runs the object's own Fields with a visitor that records names and ignores values.
std::vector<std::string> TypeRegistry::FieldNames(Object& object) {
  struct Names : FieldVisitor {
    std::vector<std::string> names;
    void Visit(const char* name, FieldRef&) override { names.emplace_back(name); }
  } v;
  object.Fields(v);
  return v.names;
}

}  // namespace engine
