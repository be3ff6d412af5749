#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct JavaObject;

// A value crossing the Android bridge: null, a boolean, an integer (int or long), a floating
// number, a string, an object, or a byte array.
using JavaValue = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                               std::shared_ptr<JavaObject>, std::vector<std::uint8_t>>;

// An Android object as the bridge hands it out: its class and whatever state the bridge keeps
// for it (an Intent's action and extras, a File's path). Callers treat it as a handle.
struct JavaObject {
  std::string className;
  std::map<std::string, JavaValue> fields;

  // A field's value when it has that type.
  template <class T>
  const T* Get(const std::string& name) const {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : std::get_if<T>(&it->second);
  }
};

}  // namespace engine
