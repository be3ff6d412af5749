#pragma once

#include <string>
#include <string_view>

namespace engine {

// Unicode general categories of characters.
class UnicodeCategory {
 public:
  // Category C ("other"): control, format, surrogate, private use, unassigned.
  static bool IsOther(char32_t c);
  // `utf8` without any character of category C; bytes that are not UTF-8 go as well.
  static std::string RemoveOther(std::string_view utf8);
};

}  // namespace engine
