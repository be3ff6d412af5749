/*
 * Holds both lower-casing forms against one table, where accented letters show the difference, and
 * checks which characters Trim cuts.
 */
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(StringsTest, LowerMapsEveryCharacterAndKeepsBytesThatAreNotUtf8) {
  struct Case {
    std::string in, lower, asciiLower;
  };
  // The \xff literals are split because a hex escape takes in the hex digits after it, and B is
  // one.
  const Case cases[] = {
      {"Fork 3", "fork 3", "fork 3"},
      {"ÉCLAT 2", "éclat 2", "Éclat 2"},
      {"ÀÖØÞ Straße", "àöøþ straße", "ÀÖØÞ straße"},
      {"", "", ""},
      {"A\xff"
       "B",
       "a\xff"
       "b",
       "a\xff"
       "b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Strings::Lower(c.in), c.lower) << c.in;
    EXPECT_EQ(Strings::AsciiLower(c.in), c.asciiLower) << c.in;
  }
}

TEST(StringsTest, TrimTakesAsciiWhiteSpaceOffBothEnds) {
  EXPECT_EQ(Strings::Trim(" \t_ForkPoint\r\n"), "_ForkPoint");
  EXPECT_EQ(Strings::Trim("a b"), "a b");
  EXPECT_EQ(Strings::Trim(" \n "), "");
  // C2 A0 is the UTF-8 form of the no-break space.
  EXPECT_EQ(Strings::Trim("\xc2\xa0x"), "\xc2\xa0x") << "only ASCII white space";
}

}  // namespace
}  // namespace engine
