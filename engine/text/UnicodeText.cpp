/*
 * Strips category C characters by decoding to UTF-32, filtering and encoding again. Invalid bytes
 * decode to U+FFFD, which is a symbol, so they stay in the result as that character.
 */
#include "engine/text/UnicodeText.h"

#include <unicode/uchar.h>

#include "engine/text/TextEncoding.h"

namespace engine {

bool UnicodeText::IsOtherCategory(char32_t c) {
  // The decoder can yield values past the Unicode range: F5 80 80 80 gives 0x140000.
  if (c > 0x10FFFF) return true;
  switch (u_charType(static_cast<UChar32>(c))) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
      return true;
    default:
      return false;
  }
}

std::string UnicodeText::RemoveOtherCategory(std::string_view utf8) {
  // Plain printable ASCII is by far the common case (bundle names).
  bool plain = true;
  // 0x7F (DEL) is a control character, so it takes the slow path.
  for (unsigned char ch : utf8)
    if (ch < 0x20 || ch >= 0x7F) {
      plain = false;
      break;
    }
  if (plain) return std::string(utf8);
  std::u32string kept;
  for (char32_t c : TextEncoding::Utf8ToUtf32(utf8))
    if (!IsOtherCategory(c)) kept += c;
  return TextEncoding::Utf32ToUtf8(kept);
}

}  // namespace engine
