#pragma once

#include <string>
#include <string_view>

namespace engine {

// UTF-8 to code points and back; malformed bytes read as U+FFFD.
class Utf8 {
 public:
  static std::u32string Decode(std::string_view s);
  static std::string Encode(std::u32string_view s);
  static void Append(std::string& out, char32_t cp);
  static size_t Length(std::string_view s) { return Decode(s).size(); }
};

}  // namespace engine
