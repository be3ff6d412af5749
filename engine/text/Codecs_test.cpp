#include <gtest/gtest.h>

#include "engine/text/Base64.h"
#include "engine/text/Collation.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/TextEncoding.h"

namespace engine {
namespace {

TEST(Base64Test, EncodeAndDecodeTable) {
  struct Case {
    std::string plain, encoded;
  };
  Case cases[] = {{"", ""},
                  {"f", "Zg=="},
                  {"fo", "Zm8="},
                  {"foo", "Zm9v"},
                  {"foobar", "Zm9vYmFy"},
                  {std::string("\x00\xff\xfe", 3), "AP/+"},
                  {"[{\"id\":1,\"sku\":\"null\"}]", "W3siaWQiOjEsInNrdSI6Im51bGwifV0="}};
  for (auto& c : cases) {
    EXPECT_EQ(Base64::Encode(c.plain), c.encoded);
    EXPECT_EQ(Base64::Decode(c.encoded), c.plain);
  }
  for (const char* bad : {"Zg=", "Z===", "Zm9v!", "=Zm9", "Zg==Zg=="})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(TextEncodingTest, AsciiHasOneQuestionMarkPerCharacter) {
  struct Case {
    std::string in, out;
  };
  Case cases[] = {{"plain", "plain"},
                  {"Caf\xC3\xA9", "Caf?"},  // two bytes, one character
                  {"\xE2\x82\xAC"
                   "5",
                   "?5"},                       // three-byte euro sign
                  {"\xF0\x9F\x9B\xB4!", "?!"},  // four-byte scooter emoji
                  {"a\xFF"
                   "b",
                   "a?b"}};  // a stray byte
  for (auto& c : cases) EXPECT_EQ(TextEncoding::ToAscii(c.in), c.out) << c.in;
}

TEST(TextEncodingTest, Utf16LittleEndianRoundTrip) {
  std::string text = "{\"name\":\"Caf\xC3\xA9 \xF0\x9F\x9B\xB4\"}";
  std::string bytes = TextEncoding::Utf8ToUtf16LE(text);
  EXPECT_EQ(bytes.substr(0, 4), std::string("{\0\"\0", 4));  // no byte-order mark
  EXPECT_EQ(TextEncoding::Utf16LEToUtf8(bytes), text);
  EXPECT_FALSE(TextEncoding::Utf16LEToUtf8(bytes.substr(0, 5)).has_value());  // odd length
  EXPECT_FALSE(
      TextEncoding::Utf16LEToUtf8(std::string("\x00\xD8", 2)).has_value());  // lone surrogate
}

TEST(NumberFormatTest, Formats) {
  struct Case {
    double v;
    const char* n2;
    const char* zeroHash;
  };
  Case cases[] = {{0, "0.00", "0.0"},
                  {12, "12.00", "12.0"},
                  {12.25, "12.25", "12.25"},
                  {1234.5, "1,234.50", "1234.5"},
                  {1234567.891, "1,234,567.89", "1234567.89"},
                  {-1234.5, "-1,234.50", "-1234.5"},
                  {0.999, "1.00", "1.0"}};
  for (auto& c : cases) {
    EXPECT_EQ(NumberFormat::N2(c.v), c.n2) << c.v;
    EXPECT_EQ(NumberFormat::ZeroPointZeroHash(c.v), c.zeroHash) << c.v;
  }
}

TEST(CollationTest, CultureAwareOrder) {
  Collation::SetLocale("en_AU");
  EXPECT_LT(Collation::Compare("apex", "Blunt"), 0);  // case is not the first difference
  EXPECT_LT(Collation::Compare("Eclat",
                               "\xC3\x89"
                               "clat"),
            0);  // accent after the plain letter
  EXPECT_LT(Collation::Compare("\xC3\x89"
                               "clat",
                               "Envy"),
            0);  // but before the next word
  EXPECT_EQ(Collation::Compare("Same", "Same"), 0);
}

}  // namespace
}  // namespace engine
