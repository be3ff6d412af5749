/*
 * Tests characters for general category C with ICU and strips them from UTF-8 text. Kept
 * characters are copied as their original bytes, not encoded again.
 */
#include "engine/text/UnicodeCategory.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace engine {

bool UnicodeCategory::IsOther(char32_t c) {
  // Checked before the cast, as a huge value would turn negative in the signed UChar32.
  if (c > 0x10FFFF) return true;
  return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_C_MASK) != 0;
}

std::string UnicodeCategory::RemoveOther(std::string_view utf8) {
  // Printable ASCII, by far the usual text, has nothing to remove.
  bool printable = true;
  // Bytes from 0x80 up fail this test whether `char` is signed or not.
  for (char ch : utf8) printable &= ch >= 0x20 && ch < 0x7f;
  if (printable) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  int32_t length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    // U8_NEXT moves `i` forward and sets `c` negative for ill-formed bytes.
    if (c < 0 || IsOther(static_cast<char32_t>(c))) continue;
    out.append(utf8.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
  }
  return out;
}

}  // namespace engine
