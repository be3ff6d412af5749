#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit content hash (XXH3-128). All zeros stands for "no hash".
class Hash128 {
 public:
  Hash128() = default;
  explicit Hash128(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

  // The hash of a byte sequence.
  static Hash128 Of(std::string_view bytes);
  // 32 hexadecimal digits, either case; nothing for anything else.
  static std::optional<Hash128> Parse(std::string_view hex);

  bool IsZero() const;
  bool isValid() const { return !IsZero(); }
  std::string ToString() const;  // 32 lower-case hexadecimal digits
  const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

  friend bool operator==(const Hash128&, const Hash128&) = default;

 private:
  std::array<std::uint8_t, 16> bytes_{};
};

}  // namespace engine
