#include "engine/text/UnicodeText.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UnicodeTextTest, RemovesControlFormatPrivateUseAndUnassigned) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (auto c : {
           Case{"deck_blue", "deck_blue"}, Case{"deck\tblue\r\n", "deckblue"},  // Cc
           Case{"\xEF\xBB\xBF"
                "deck",
                "deck"},  // U+FEFF byte-order mark, Cf
           Case{"de\xE2\x80\x8B"
                "ck",
                "deck"},                          // U+200B zero-width space, Cf
           Case{"deck\xEE\x80\x80", "deck"},      // U+E000 private use, Co
           Case{"deck\xF4\x8F\xBF\xBF", "deck"},  // U+10FFFF noncharacter, Cn
           Case{"d\xC3\xA9"
                "ck \xE2\x82\xAC",
                "d\xC3\xA9"
                "ck \xE2\x82\xAC"},  // é and €
       })
    EXPECT_EQ(UnicodeText::RemoveOtherCategory(c.in), c.out) << c.in;
  EXPECT_TRUE(UnicodeText::IsOtherCategory(0x7F));
  EXPECT_FALSE(UnicodeText::IsOtherCategory(U'a'));
}

}  // namespace
}  // namespace engine
