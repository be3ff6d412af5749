#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

// Component types and shared data object types by name, for scene files.
class TypeRegistry {
 public:
  template <class T>
  static void RegisterComponent() {
    Components()[T::kTypeName] = [] { return std::unique_ptr<Component>(new T()); };
  }
  // Data objects (value and event channels, tables) that scene files declare once and many
  // components reference; held by std::shared_ptr.
  template <class T>
  static void RegisterObject() {
    Objects()[T::kTypeName] = [] { return std::shared_ptr<Object>(std::make_shared<T>()); };
  }

  static std::unique_ptr<Component> CreateComponent(const std::string& name);  // null if unknown
  static std::shared_ptr<Object> CreateObject(const std::string& name);        // null if unknown
  static bool HasComponent(const std::string& name) { return Components().count(name) > 0; }
  // The names of the fields an object lists, in declaration order.
  static std::vector<std::string> FieldNames(Object& object);

 private:
  static std::map<std::string, std::function<std::unique_ptr<Component>()>>& Components();
  static std::map<std::string, std::function<std::shared_ptr<Object>()>>& Objects();
};

// Declares a data object type's name; put it in the class body.
#define ENGINE_OBJECT(Type)                       \
 public:                                          \
  static constexpr const char* kTypeName = #Type; \
  const char* TypeName() const override { return kTypeName; }

}  // namespace engine
