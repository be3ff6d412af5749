#pragma once

#include <string>

namespace scooter {

// The currency of the iOS build, which cannot read the device's: always the euro.
class IOSLocaleGetter {
 public:
  static std::string GetCurrecy() { return "EUR"; }
};

}  // namespace scooter
