#include "engine/text/UnicodeCategory.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UnicodeCategoryTest, RemovesEveryKindOfOther) {
  struct Case {
    std::string in, out;
  };
  Case cases[] = {
      {"deck_blue", "deck_blue"},
      {"deck\tblue\r\n", "deckblue"},  // control
      {"\xEF\xBB\xBF"
       "deck",
       "deck"},  // byte-order mark (format)
      {"de\xE2\x80\x8B"
       "ck",
       "deck"},  // zero-width space (format)
      {"\xE2\x80\x8E"
       "deck\xE2\x80\x8F",
       "deck"},                                        // direction marks (format)
      {"x\xEE\x80\x80y", "xy"},                        // private use U+E000
      {"x\xF4\x8F\xBF\xBFy", "xy"},                    // noncharacter U+10FFFF (unassigned)
      {"x\xED\xA0\x80y", "xy"},                        // an encoded surrogate is no UTF-8
      {"x\xFFy", "xy"},                                // a stray byte
      {"Grüße 日本 🛴", "Grüße 日本 🛴"},  // letters, space, symbols stay
      {"", ""},
  };
  for (auto& c : cases) EXPECT_EQ(UnicodeCategory::RemoveOther(c.in), c.out) << c.in;
  EXPECT_TRUE(UnicodeCategory::IsOther(U'\u00AD'));  // soft hyphen
  EXPECT_FALSE(UnicodeCategory::IsOther(U'a'));
}

}  // namespace
}  // namespace engine
