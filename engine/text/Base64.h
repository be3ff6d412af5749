#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Base64 with the standard alphabet and "=" padding.
class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  static std::string Encode(const std::vector<unsigned char>& bytes);
  // Nothing when the text is not padded Base64 (white space is skipped).
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace engine
