/*
 * Converts between bytes, XXH3-128 hashes and hexadecimal text. The digest is held in xxHash's
 * canonical byte order, so its text form is the same on machines of either endianness.
 */
#include "engine/bundles/Hash128.h"

#include <xxhash.h>

#include <cstring>

namespace engine {

Hash128 Hash128::Of(std::string_view bytes) {
  XXH128_hash_t h = XXH3_128bits(bytes.data(), bytes.size());
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, h);
  std::array<std::uint8_t, 16> out;
  std::memcpy(out.data(), canonical.digest, 16);
  return Hash128(out);
}

std::optional<Hash128> Hash128::Parse(std::string_view hex) {
  if (hex.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> out{};
  for (std::size_t i = 0; i < 32; ++i) {
    char c = hex[i];
    int v;
    if (c >= '0' && c <= '9')
      v = c - '0';
    else if (c >= 'a' && c <= 'f')
      v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      v = c - 'A' + 10;
    else
      return std::nullopt;
    // Even positions fill the high half and odd ones the low half: "4f" gives 0x40, then 0x4F. The
    // zeroed array makes the OR correct.
    out[i / 2] = static_cast<std::uint8_t>(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
  }
  return Hash128(out);
}

bool Hash128::IsZero() const {
  for (auto b : bytes_)
    if (b) return false;
  // Parse accepts 32 zeros, so a parsed hash can still be zero.
  return true;
}

std::string Hash128::ToString() const {
  static const char* digits = "0123456789abcdef";
  std::string s;
  s.reserve(32);
  for (auto b : bytes_) {
    s.push_back(digits[b >> 4]);
    s.push_back(digits[b & 15]);
  }
  return s;
}

}  // namespace engine
