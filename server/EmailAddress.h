#pragma once

#include <string_view>

namespace scooter::server {

// The server's check of an e-mail address at sign-up: a plain "local@domain" address in the
// form the configurator accepts (letters, digits and the usual specials, single dots, a
// dotted domain ending in a label of 2 to 24 characters).
class EmailAddress {
 public:
  static bool IsValid(std::string_view address);
};

}  // namespace scooter::server
