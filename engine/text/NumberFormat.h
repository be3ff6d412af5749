#pragma once

#include <string>

namespace engine {

// The number formats the screens use, with "." for decimals and "," between thousands.
class NumberFormat {
 public:
  // "{0:n2}": two decimals with thousands separators, 1234.5 -> "1,234.50".
  static std::string N2(double value);
  // "{0:0.0#}": at least one, at most two decimals, 12 -> "12.0", 12.25 -> "12.25".
  static std::string ZeroPointZeroHash(double value);
};

}  // namespace engine
