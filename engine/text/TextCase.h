#pragma once

#include <string>
#include <string_view>

namespace engine {

// Letter case of UTF-8 text, the same on every device whatever its language.
class TextCase {
 public:
  // Every letter in lower case by the Unicode rules ("Ä" gives "ä"); invalid bytes become
  // U+FFFD.
  static std::string ToLowerInvariant(std::string_view utf8);
};

}  // namespace engine
