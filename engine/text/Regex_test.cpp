/*
 * Covers the .NET translation as text and as behaviour, Unicode matching, failures, the match
 * limit and replacement. Patterns are mostly raw strings, so the backslashes shown are the ones
 * the regex receives.
 */
#include "engine/text/Regex.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RegexTest, TranslatesDotNetConditionsOnly) {
  struct Case {
    const char* dotnet;
    const char* pcre;
  };
  // Rows where both columns agree guard against rewriting too much; the others must gain "?=" at
  // the start of the condition.
  Case cases[] = {
      {R"((?(")a|b))", R"((?(?=")a|b))"},
      {R"((?(\[)x|y))", R"((?(?=\[)x|y))"},
      {R"((?([(])x|y))", R"((?(?=[(])x|y))"},            // a "(" inside a class is no group
      {R"((a)?(?(1)b|c))", R"((a)?(?(1)b|c))"},          // group number
      {R"((?<q>a)?(?(q)b|c))", R"((?<q>a)?(?(q)b|c))"},  // group name
      {R"((?(?=a)a|b))", R"((?(?=a)a|b))"},              // already an assertion
      {R"(\(?(x))", R"(\(?(x))"},                        // an escaped "(" starts nothing
      {R"([(?(]x)", R"([(?(]x)"},
      {R"((?((?(a)b|c))d|e))", R"((?(?=(?(?=a)b|c))d|e))"},  // nested
  };
  for (auto& c : cases) EXPECT_EQ(Regex::TranslateDotNet(c.dotnet), c.pcre) << c.dotnet;
}

TEST(RegexTest, ConditionalGroupsBehaveAsInDotNet) {
  // The condition looks ahead for a quote. If there is one, the text must be a quoted string to
  // its end; otherwise it must be lower-case letters only.
  Regex r(R"(^(?(")("[^"]*")|([a-z]+))$)", Regex::DotNetSyntax);
  ASSERT_TRUE(r.valid()) << r.error();
  EXPECT_EQ(r.IsMatch("\"quoted text\""), Regex::Outcome::Match);
  EXPECT_EQ(r.IsMatch("plain"), Regex::Outcome::Match);
  EXPECT_EQ(r.IsMatch("\"open"), Regex::Outcome::NoMatch);  // a quote commits to the first branch
  EXPECT_EQ(r.IsMatch("two words"), Regex::Outcome::NoMatch);
}

TEST(RegexTest, IgnoreCaseAndUnicodeClasses) {
  Regex word(R"(^\w+$)");
  EXPECT_EQ(word.IsMatch("Grüße"), Regex::Outcome::Match);
  EXPECT_EQ(word.IsMatch("日本"), Regex::Outcome::Match);
  EXPECT_EQ(word.IsMatch("a-b"), Regex::Outcome::NoMatch);
  // The "ß" is the same in pattern and text, so only the other letters need case folding.
  Regex caseless("^straße$", Regex::IgnoreCase);
  EXPECT_EQ(caseless.IsMatch("STRAßE"), Regex::Outcome::Match);
  EXPECT_EQ(Regex("^straße$").IsMatch("STRAßE"), Regex::Outcome::NoMatch);
  Regex categoryC(R"(\p{C})");
  EXPECT_EQ(categoryC.IsMatch("a\u200Bb"), Regex::Outcome::Match);  // zero-width space (format)
  EXPECT_EQ(categoryC.IsMatch("plain"), Regex::Outcome::NoMatch);
}

TEST(RegexTest, BadPatternAndBadTextAreCleanFailures) {
  Regex bad("(unclosed");
  EXPECT_FALSE(bad.valid());
  EXPECT_NE(bad.error().find("offset"), std::string::npos);
  // Searching with a pattern that did not compile is allowed and gives Error, not NoMatch.
  EXPECT_EQ(bad.IsMatch("x"), Regex::Outcome::Error);
  // Bytes that are not UTF-8 never match a character, and never fail the search.
  EXPECT_EQ(Regex("^a.b$").IsMatch("a\xff"
                                   "b"),
            Regex::Outcome::NoMatch);
  EXPECT_EQ(Regex("b").IsMatch("a\xff"
                               "b"),
            Regex::Outcome::Match);
}

TEST(RegexTest, RunawayBacktrackingStopsAtTheMatchLimit) {
  // A run of a's can be split between the inner and outer "+" in exponentially many ways, and the
  // closing "!" makes every one of them fail.
  Regex runaway("^(a+)+$");
  std::string text(40, 'a');
  text += "!";
  EXPECT_EQ(runaway.IsMatch(text), Regex::Outcome::LimitExceeded);
  // Starts as Match so that the later check proves Replace wrote to it.
  Regex::Outcome outcome = Regex::Outcome::Match;
  EXPECT_FALSE(runaway.Replace(
      text, [](const Regex::Match&) { return std::string("x"); }, -1, &outcome));
  EXPECT_EQ(outcome, Regex::Outcome::LimitExceeded);
  // Without the "!" the first greedy attempt succeeds, so the same pattern stays well within the
  // limit.
  EXPECT_EQ(runaway.IsMatch(std::string(40, 'a')), Regex::Outcome::Match);
}

TEST(RegexTest, ReplaceWithAnEvaluator) {
  Regex r("(@)(.+)$");
  Regex::Outcome outcome;
  auto upper = r.Replace(
      "me@host.example",
      [](const Regex::Match& m) -> std::optional<std::string> {
        // Group 1 is the "@" and group 2 the rest. "me" lies outside the match, so Replace copies
        // it unchanged.
        std::string d(m.Value(2));
        for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return std::string(m.Value(1)) + d;
      },
      -1, &outcome);
  EXPECT_EQ(upper, "me@HOST.EXAMPLE");
  EXPECT_EQ(outcome, Regex::Outcome::Match);
  EXPECT_EQ(r.Replace(
                "no at sign", [](const Regex::Match&) { return std::string("!"); }, -1, &outcome),
            "no at sign");
  // The text still comes back when nothing matched; only the outcome tells the difference.
  EXPECT_EQ(outcome, Regex::Outcome::NoMatch);
  // An evaluator that refuses makes the whole replacement fail.
  EXPECT_FALSE(
      r.Replace("me@host", [](const Regex::Match&) { return std::optional<std::string>(); }));
  // Counted and empty matches.
  Regex digit("[0-9]");
  // The limit of 2 leaves the third digit as it was.
  auto first = digit.Replace(
      "a1b2c3", [](const Regex::Match&) { return std::string("#"); }, 2);
  EXPECT_EQ(first, "a#b#c3");
  Regex empty("x*");
  // "x*" matches empty at 0, 1 and 2, so a dash lands before each letter and one at the end, and
  // the loop must still stop.
  EXPECT_EQ(empty.Replace("ab", [](const Regex::Match&) { return std::string("-"); }), "-a-b-");
}

}  // namespace
}  // namespace engine
