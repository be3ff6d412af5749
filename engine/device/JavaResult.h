#pragma once

#include <string>

#include "engine/device/JavaObject.h"

namespace engine {

// The outcome of a bridge call: its value, or the Java exception it raised (its class and
// message, "java.lang.IllegalArgumentException: ...").
struct JavaResult {
  JavaValue value;
  std::string exception;

  static JavaResult Of(JavaValue v) { return {std::move(v), {}}; }
  static JavaResult Throw(std::string e) { return {std::monostate{}, std::move(e)}; }

  bool ok() const { return exception.empty(); }
  std::string AsString() const {
    auto* s = std::get_if<std::string>(&value);
    return s ? *s : std::string();
  }
  std::int64_t AsInt() const {
    auto* i = std::get_if<std::int64_t>(&value);
    return i ? *i : 0;
  }
  bool AsBool() const {
    auto* b = std::get_if<bool>(&value);
    return b && *b;
  }
  std::shared_ptr<JavaObject> AsObject() const {
    auto* o = std::get_if<std::shared_ptr<JavaObject>>(&value);
    return o ? *o : nullptr;
  }
  std::vector<std::uint8_t> AsBytes() const {
    auto* b = std::get_if<std::vector<std::uint8_t>>(&value);
    return b ? *b : std::vector<std::uint8_t>();
  }
};

}  // namespace engine
