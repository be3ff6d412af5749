#pragma once

#include <string>
#include <string_view>

namespace engine {

// Culture-aware text comparison for sorting names the way a person expects: letters before
// their accented and upper-case forms only where the words are otherwise equal.
class Collation {
 public:
  // Negative, zero or positive like strcmp; uses the device's locale (or "en" when unknown).
  static int Compare(std::string_view a, std::string_view b);
  static bool Less(std::string_view a, std::string_view b) { return Compare(a, b) < 0; }
  // The locale the collator uses, for example "en_AU"; set before first use to override.
  static void SetLocale(const std::string& locale);
};

}  // namespace engine
