/*
 * Converts between UTF-8, UTF-16LE, UTF-32 and ASCII one code point at a time. Next reads UTF-8
 * and Append writes it, and the public methods are loops around one or both. Bad UTF-8 found by
 * Next is replaced and decoding goes on, whereas malformed UTF-16 makes the whole conversion
 * return nothing.
 */
#include "engine/text/TextEncoding.h"

namespace engine {

namespace {
// Decodes one UTF-8 sequence at s[i]; advances i. Returns U+FFFD for a bad byte.
char32_t Next(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  // The leading bits give the length: 110 means two bytes, 1110 three, 11110 four. Anything else,
  // such as a stray continuation byte, gives 0.
  int len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and
  // 4.
  char32_t cp = c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc >> 6) != 2) {
      // Only the lead byte is consumed, so what follows is read afresh: E2 41 gives U+FFFD and
      // then "A".
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

// Writes the shortest form for the value: U+20AC takes three bytes, E2 82 AC.
void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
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
}  // namespace

std::string TextEncoding::ToAscii(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = Next(utf8, i);
    out += cp < 0x80 ? static_cast<char>(cp) : '?';
  }
  return out;
}

std::string TextEncoding::Utf8ToUtf16LE(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() * 2);
  auto unit = [&out](char16_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  };
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = Next(utf8, i);
    if (cp >= 0x10000) {
      // Splits the remaining 20 bits into two halves: U+1F6F4 leaves 0xF6F4, giving D83D and DEF4.
      cp -= 0x10000;
      unit(static_cast<char16_t>(0xD800 + (cp >> 10)));
      unit(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      unit(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::optional<std::string> TextEncoding::Utf16LEToUtf8(std::string_view bytes) {
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() / 2);
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char16_t u =
        static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
    if (u >= 0xD800 && u < 0xDC00) {
      // A high surrogate needs two more bytes for its partner.
      if (i + 3 >= bytes.size()) return std::nullopt;
      char16_t low = static_cast<unsigned char>(bytes[i + 2]) |
                     (static_cast<unsigned char>(bytes[i + 3]) << 8);
      if (low < 0xDC00 || low >= 0xE000) return std::nullopt;
      Append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
      // Skips the low surrogate; the loop's own step covers the high one.
      i += 2;
    } else if (u >= 0xDC00 && u < 0xE000) {
      // A low surrogate with no high one before it.
      return std::nullopt;
    } else {
      Append(out, u);
    }
  }
  return out;
}

std::u32string TextEncoding::Utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  size_t i = 0;
  while (i < utf8.size()) out += Next(utf8, i);
  return out;
}

std::string TextEncoding::Utf32ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) Append(out, c);
  return out;
}

}  // namespace engine
