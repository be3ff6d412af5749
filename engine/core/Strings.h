#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The small text operations the whole tree shares.
class Strings {
 public:
  // Lower case of a text: every character by its Unicode case mapping ("ÉCLAT 2" gives
  // "éclat 2"). Bytes that are not UTF-8 stay as they are.
  static std::string Lower(std::string_view utf8);
  // Lower case of A to Z only: for names, paths and protocol words that are ASCII by rule.
  static std::string AsciiLower(std::string_view s);
  // `s` without the ASCII white space at either end.
  static std::string_view Trim(std::string_view s);
};

}  // namespace engine
