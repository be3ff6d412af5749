#pragma once

#include <string>

namespace scooter {

// Checks of what the shopper types into the account forms.
class RegexUtilities {
 public:
  // An address with a valid local part and a domain that is valid once converted to its
  // ASCII (IDNA) form. Input that makes the pattern backtrack without end counts as invalid.
  static bool IsValidEmail(const std::string& email);
};

}  // namespace scooter
