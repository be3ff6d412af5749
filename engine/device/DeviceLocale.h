#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The device's locale and the currency of its country. On the desktop the locale comes from
// LC_ALL or LANG ("en_AU.UTF-8" gives language "en", country "AU"); "C" and "POSIX" give "en"
// without a country.
class DeviceLocale {
 public:
  static std::string Language();
  static std::string Country();
  // "en_AU", or "en" without a country.
  static std::string Tag();
  // Overrides the environment ("de_AT"); an empty tag goes back to it.
  static void Set(std::string tag);

  // The ISO 4217 code of the currency used in a country ("AU" gives "AUD"); nothing for an
  // empty or unknown country.
  static std::optional<std::string> CurrencyCode(std::string_view country);
};

}  // namespace engine
