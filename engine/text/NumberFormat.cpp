/*
 * Formats doubles for display: snprintf does the rounding, and the text is then reshaped. Values
 * that are not finite are answered first, since their text has no decimal point to work from.
 */
#include "engine/text/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s = buf;
  // A small negative rounds to a signed zero: -0.001 gives "-0.00", shown as "0.00".
  if (s == "-0.00" || s == "-0.0" || s == "-0") s.erase(0, 1);
  return s;
}
}  // namespace

std::string NumberFormat::N2(double value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  std::string s = Fixed(value, 2);
  bool negative = !s.empty() && s[0] == '-';
  // The sign must go before grouping, or -123 would count four characters and become "-,123".
  if (negative) s.erase(0, 1);
  size_t dot = s.find('.');
  std::string whole = s.substr(0, dot), frac = s.substr(dot);
  std::string grouped;
  for (size_t i = 0; i < whole.size(); ++i) {
    // A comma goes where a multiple of three digits remains: "1234567" gets one at i = 1 and i =
    // 4, giving "1,234,567".
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  return (negative ? "-" : "") + grouped + frac;
}

std::string NumberFormat::ZeroPointZeroHash(double value) {
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  std::string s = Fixed(value, 2);
  // Drops at most one zero, so the first decimal stays: "12.00" gives "12.0", "12.50" gives
  // "12.5".
  if (s.size() >= 2 && s.back() == '0') s.pop_back();
  return s;
}

}  // namespace engine
