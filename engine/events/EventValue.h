#pragma once

#include <string>
#include <variant>

#include "engine/core/Math.h"

namespace engine {

// The kinds of argument a scene action can take.
enum class ArgKind { None, Bool, Int, Float, String, Vector2 };

// One argument value: none, or one of the ArgKind types (the variant index is the kind).
using EventValue = std::variant<std::monostate, bool, int, float, std::string, Vector2>;

inline ArgKind KindOfValue(const EventValue& v) { return static_cast<ArgKind>(v.index()); }
const char* ArgKindName(ArgKind kind);

}  // namespace engine
