#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Conversions between UTF-8 (every std::string in the system), ASCII and UTF-16 little-endian.
class TextEncoding {
 public:
  // One "?" for each character outside ASCII (per character, not per byte). Invalid UTF-8
  // bytes count as one character each.
  static std::string ToAscii(std::string_view utf8);

  // UTF-16 little-endian bytes without a byte-order mark.
  static std::string Utf8ToUtf16LE(std::string_view utf8);
  // Nothing when the bytes are not well-formed UTF-16LE (odd length, lone surrogate).
  static std::optional<std::string> Utf16LEToUtf8(std::string_view bytes);

  static std::u32string Utf8ToUtf32(std::string_view utf8);  // invalid bytes become U+FFFD
  static std::string Utf32ToUtf8(std::u32string_view text);
};

}  // namespace engine
