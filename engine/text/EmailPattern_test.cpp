// The account screens validate e-mail addresses with a .NET pattern and an IDNA normalisation
// of the domain. These tests run that pattern through Regex and Idna exactly as the screens do.
#include <gtest/gtest.h>

#include "engine/text/Idna.h"
#include "engine/text/Regex.h"

namespace engine {
namespace {

const char* kPattern =
    R"re(^(?(")(".+?(?<!\\)"@)|(([0-9a-z]((\.(?!\.))|[-!#\$%&'\*\+/=\?\^`\{\}\|~\w])*)(?<=[0-9a-z])@))(?(\[)(\[(\d{1,3}\.){3}\d{1,3}\])|(([0-9a-z][-0-9a-z]*[0-9a-z]*\.)+[a-z0-9][\-a-z0-9]{0,22}[a-z0-9]))$)re";

// The validation: the domain replaced by its ASCII form, then the pattern, ignoring case.
Regex::Outcome Validate(const std::string& email) {
  if (email.empty()) return Regex::Outcome::NoMatch;
  Regex domain("(@)(.+)$");
  Regex::Outcome outcome;
  auto normalised = domain.Replace(
      email,
      [](const Regex::Match& m) -> std::optional<std::string> {
        auto ascii = Idna::ToAscii(m.Value(2));
        if (!ascii) return std::nullopt;
        return std::string(m.Value(1)) + *ascii;
      },
      -1, &outcome);
  if (!normalised)
    return outcome == Regex::Outcome::LimitExceeded ? outcome : Regex::Outcome::NoMatch;
  Regex pattern(kPattern, Regex::IgnoreCase | Regex::DotNetSyntax);
  EXPECT_TRUE(pattern.valid()) << pattern.error();
  return pattern.IsMatch(*normalised);
}

TEST(EmailPatternTest, AcceptsAndRefusesATableOfAddresses) {
  struct Case {
    const char* address;
    bool valid;
  };
  Case cases[] = {
      {"david.jones@proseware.com", true},
      {"d.j@server1.proseware.com", true},
      {"jones@ms1.proseware.com", true},
      {"j@proseware.com9", true},
      {"js#internal@proseware.com", true},
      {"j_9@[129.126.118.1]", true},
      {"Mixed.Case@Example.COM", true},
      {"o'brien+tag@shop.example", true},
      {"\"j\\\"s\\\"\"@proseware.com", true},  // quoted local part with escaped quotes
      {"\"john smith\"@proseware.com", true},  // quoted local part with a space
      {"rider@bücher.example", true},          // internationalised domain
      {"js@contoso.中国", true},
      {"j.@server1.proseware.com", false},  // dot right before "@"
      {"j..s@proseware.com", false},        // two dots in a row
      {".js@proseware.com", false},         // starts with a dot
      {"js*@proseware.com", false},         // ends in a symbol before "@"
      {"js@proseware..com", false},         // empty label
      {"a@b.c", false},                     // one-letter top label
      {"rider@shop.c", false},
      {"", false},
      {"plainaddress", false},
      {"two@at@signs.com", false},
      {"j@[129.126.118]", false},  // three groups in brackets
      {"\"unterminated@proseware.com", false},
      {"js@-proseware.com", false},
      {"js@proseware.com.", false},
      {"js@localhost", false},                            // no top label
      {"js@proseware.abcdefghijklmnopqrstuvwxy", false},  // 25 letters in the top label
      {"js@proseware.abcdefghijklmnopqrstuvwx", true},    // 24
  };
  for (auto& c : cases) {
    Regex::Outcome o = Validate(c.address);
    EXPECT_EQ(o, c.valid ? Regex::Outcome::Match : Regex::Outcome::NoMatch) << c.address;
  }
}

TEST(EmailPatternTest, RunawayAddressStopsAtTheMatchLimit) {
  // Every label can split between its two letter runs in many ways, and a bad last
  // character makes the engine try them all, label by label.
  std::string address = "rider@";
  for (int i = 0; i < 8; ++i) address += std::string(12, 'a') + ".";
  address += "!";
  Regex pattern(kPattern, Regex::IgnoreCase | Regex::DotNetSyntax);
  ASSERT_TRUE(pattern.valid());
  EXPECT_EQ(pattern.IsMatch(address), Regex::Outcome::LimitExceeded);
}

}  // namespace
}  // namespace engine
