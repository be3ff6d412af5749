/*
 * Stateless text helpers: lower-casing by Unicode mapping or for A to Z alone, and white space
 * trimming. Lower sends pure ASCII input to AsciiLower and decodes code points once a byte of 0x80
 * or above appears. Both lower-casing calls return new strings, but Trim returns a view into the
 * caller's bytes, which must outlive it.
 */
#include "engine/core/Strings.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace engine {

namespace {
bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
}  // namespace

std::string Strings::Lower(std::string_view utf8) {
  // ASCII, the usual text, maps A to Z only.
  bool ascii = true;
  // Where char is signed, bytes from 0x80 up are negative and would pass the comparison without
  // the cast.
  for (char ch : utf8) ascii &= static_cast<unsigned char>(ch) < 0x80;
  if (ascii) return AsciiLower(utf8);
  std::string out;
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const uint8_t*>(utf8.data());
  const int32_t length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    const int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, length, c);
    // U8_NEXT reports an ill-formed sequence as a negative c and still moves i on, so the loop
    // ends.
    if (c < 0) {
      out.append(utf8.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
      continue;
    }
    uint8_t buffer[U8_MAX_LENGTH];
    int32_t n = 0;
    UBool unused = false;  // a whole code point always fits the buffer
    U8_APPEND(buffer, n, U8_MAX_LENGTH, u_tolower(c), unused);
    (void)unused;
    out.append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
  }
  return out;
}

std::string Strings::AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Strings::Trim(std::string_view s) {
  while (!s.empty() && IsAsciiSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsAsciiSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace engine
