/*
 * Runs EmailAddress::IsValid over a table of accepted and rejected addresses, then over one that
 * is too long.
 */
#include "server/EmailAddress.h"

#include <gtest/gtest.h>

namespace scooter::server {
namespace {

TEST(EmailAddressTest, Table) {
  struct Case {
    const char* address;
    bool valid;
  };
  const Case cases[] = {
      {"ann@example.com", true},
      {"ann.lee+shop@mail.example.com.au", true},
      {"o'neil_99@x-y.io", true},
      {"", false},
      {"ann", false},
      {"ann@", false},
      {"@example.com", false},
      {"ann@@example.com", false},
      {"ann@b@example.com", false},
      {"ann..lee@example.com", false},  // two dots in a row
      {".ann@example.com", false},
      {"ann.@example.com", false},
      {"ann@example.c", false},  // one-letter top label
      {"ann@example", false},
      {"ann@-example.com", false},
      {"ann@example..com", false},
      {"ann lee@example.com", false},
      {"ann@exa mple.com", false},
      {"ann@ex?mple.com", false},  // a non-ASCII letter arrives as "?"
  };
  // The streamed address names the failing row, and EXPECT lets the remaining rows still run.
  for (const Case& c : cases) EXPECT_EQ(EmailAddress::IsValid(c.address), c.valid) << c.address;
  // 250 letters plus the 12 characters of "@example.com" make 262, over the total limit of 254;
  // the local part alone also exceeds its 64.
  EXPECT_FALSE(EmailAddress::IsValid(std::string(250, 'a') + "@example.com"));
}

}  // namespace
}  // namespace scooter::server
