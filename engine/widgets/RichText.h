#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One character of a text with the style its rich-text tags give it.
struct StyledChar {
  char32_t cp;
  Vector4 color;
  float size;
  bool bold, italic, strike, underline;
};

// Reads the rich-text tags <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>, <b>, <i>, <s>,
// <u>, <size=N> and their closing tags; anything else between angle brackets stays text.
class RichText {
 public:
  static std::vector<StyledChar> Parse(std::u32string_view text, bool rich, Vector4 color,
                                       float size, bool bold, bool italic);
  // A colour written as #RRGGBB, #RRGGBBAA or one of a few names; false when it is none.
  static bool ParseColor(std::u32string_view text, Vector4& out);
};

}  // namespace engine
