/*
 * Converts between UTF-8 bytes and code points. Decode reads the sequence length from the lead
 * byte and gathers six bits from each continuation byte; Encode goes through Append one code point
 * at a time. A bad sequence costs one U+FFFD and one byte, and decoding resumes at the very next
 * byte.
 */
#include "engine/widgets/Utf8.h"

namespace engine {

std::u32string Utf8::Decode(std::string_view s) {
  std::u32string out;
  // A byte yields at most one code point, so this is enough room.
  out.reserve(s.size());
  size_t i = 0, n = s.size();
  while (i < n) {
    unsigned c = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    if (c < 0x80) {
      extra = 0;
      cp = c;
    } else if ((c >> 5) == 6) {
      extra = 1;
      // For C3 A9 this leaves 3, and the loop below makes 3 * 64 + 0x29 = 0xE9.
      cp = c & 0x1F;
    } else if ((c >> 4) == 14) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c >> 3) == 30) {
      extra = 3;
      cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // A sequence cut off by the end of the string fails here, before a byte past it is read.
    bool ok = i + extra < n;
    for (int k = 1; ok && k <= extra; ++k) {
      unsigned d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips the lead byte alone, so E2 82 at the end of the input yields two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

void Utf8::Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    // U+20AC, for example, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8::Encode(std::u32string_view s) {
  std::string out;
  for (char32_t cp : s) Append(out, cp);
  return out;
}

}  // namespace engine
