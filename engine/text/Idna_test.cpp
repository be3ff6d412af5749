/*
 * Runs Idna::ToAscii over a table of domains and compares both the result and the error text with
 * what each row expects.
 */
#include "engine/text/Idna.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(IdnaTest, ConvertsAndRefusesDomains) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  // The rows with 63 and 64 letters sit on either side of the label limit. A trailing dot is kept,
  // while an empty label at the start or in the middle is refused.
  Case cases[] = {
      {"example.com", "example.com"},
      {"Example.COM", "example.com"},
      {"bücher.example", "xn--bcher-kva.example"},
      {"MÜNCHEN.de", "xn--mnchen-3ya.de"},
      {"日本語.jp", "xn--wgv71a119e.jp"},
      {"xn--mnchen-3ya.de", "xn--mnchen-3ya.de"},
      {"[129.126.118.1]", "[129.126.118.1]"},
      {"host.example.", "host.example."},
      {"", std::nullopt},
      {"a..b", std::nullopt},
      {".example", std::nullopt},
      {"-host.example", std::nullopt},
      {std::string(64, 'a') + ".example", std::nullopt},
      {std::string(63, 'a') + ".example", std::string(63, 'a') + ".example"},
      {"bad\xff.example", std::nullopt},
  };
  for (auto& c : cases) {
    std::string error;
    auto got = Idna::ToAscii(c.in, &error);
    EXPECT_EQ(got, c.out) << c.in;
    // The reason must be filled in exactly when there is no result.
    EXPECT_EQ(error.empty(), c.out.has_value()) << c.in << ": " << error;
  }
}

}  // namespace
}  // namespace engine
