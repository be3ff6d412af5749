#include "rules/CompatibilityRules.h"

#include <gtest/gtest.h>

namespace scooter {
namespace {

using List = std::vector<std::string>;

TEST(CompatibilityRulesTest, TableOfSelections) {
  struct Case {
    List selected;
    List expected;
  };
  const Case cases[] = {
      // Fork rule first, then rows 2, 9, 10 and 11; duplicates stay.
      {{"fork 3", "bar 3"},
       {"clamp 1", "clamp 2", "clamp 4", "wheels 2", "clamp 2", "clamp 4", "clamp 2"}},
      // Both classes of row 7 selected: only the second is listed (the bar, not the clamp);
      // the bar also rules out clamp 4 (row 8).
      {{"clamp 2", "bar 2"}, {"bar 2", "clamp 4", "bar 3", "fork 3", "fork 4"}},
      // Fork 4 with clamp 1: the rule's second entry, then row 12.
      {{"fork 4", "clamp 1"}, {"bar 2", "clamp 2"}},
      // Fork 3 alone: no rule entry applies; rows 2 and 11.
      {{"fork 3"}, {"wheels 2", "clamp 2"}},
      // A second class of a row selected alone lists the first class.
      {{"deck 2"}, {"wheels 2"}},
      {{"fork 1"}, {"wheels 2", "clamp 3", "clamp 4"}},
      {{"wheels 2"}, {"deck 2", "fork 1", "fork 3"}},
      // Classes outside the rules, or none, conflict with nothing.
      {{"deck 1", "", "headset 9"}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompatibilityRules::IncompatibleTypes(c.selected), c.expected)
        << ::testing::PrintToString(c.selected);
  }
}

TEST(CompatibilityRulesTest, VerdictIsExactMembership) {
  List incompatible = {"clamp 1", "bar 2"};
  EXPECT_FALSE(CompatibilityRules::IsCompatible("clamp 1", incompatible));
  EXPECT_TRUE(CompatibilityRules::IsCompatible("clamp 3", incompatible));
  EXPECT_TRUE(CompatibilityRules::IsCompatible("Clamp 1", incompatible));  // callers lower-case
  EXPECT_TRUE(CompatibilityRules::IsCompatible("", incompatible));
}

}  // namespace
}  // namespace scooter
