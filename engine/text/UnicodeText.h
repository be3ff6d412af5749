#pragma once

#include <string>
#include <string_view>

namespace engine {

// Character classes of the Unicode database.
class UnicodeText {
 public:
  // True for characters of the general category C: control, format, surrogate, private use
  // and unassigned code points.
  static bool IsOtherCategory(char32_t c);
  // The UTF-8 text without its characters of the general category C.
  static std::string RemoveOtherCategory(std::string_view utf8);
};

}  // namespace engine
