/*
 * Checks the localization table from text to result: the exact JSON written for a good table, the
 * line break escape, and the message for each kind of mistake. The inputs are short tables held in
 * the tests, so no files are read; "l.txt" only serves as the name shown in messages.
 */
#include "content/tools/LocalizationTable.h"

#include <gtest/gtest.h>

namespace scooter::content {
namespace {

TEST(LocalizationTable, WritesTheExchangeFormatWithATextPerLanguage) {
  // The comment row comes before the header, so this also checks that it is not taken for the
  // header. No error list is passed, which Parse allows.
  auto table = LocalizationTable::Parse(
      "# words\nkey | 10 | 14\ndeals | Deals | Promos\n"
      "save | Save\n",
      "l.txt", nullptr);
  ASSERT_TRUE(table);
  EXPECT_EQ(table->locales, (std::vector<int>{10, 14}));
  // A missing French text is written as an empty translation.
  EXPECT_EQ(table->ToJson(),
            "{\n  \"locales\": [\n    10,\n    14\n  ],\n  \"translations\": [\n"
            "    {\n      \"wordKey\": \"deals\",\n      \"translations\": [\n"
            "        {\n          \"language\": 10,\n          \"translation\": \"Deals\"\n"
            "        },\n        {\n          \"language\": 14,\n"
            "          \"translation\": \"Promos\"\n        }\n      ]\n    },\n"
            "    {\n      \"wordKey\": \"save\",\n      \"translations\": [\n"
            "        {\n          \"language\": 10,\n          \"translation\": \"Save\"\n"
            "        },\n        {\n          \"language\": 14,\n"
            "          \"translation\": \"\"\n        }\n      ]\n    }\n  ]\n}\n");
}

TEST(LocalizationTable, ABackslashNIsALineBreak) {
  // The doubled backslash puts a backslash and an "n" into the cell, while the single "\n" ends
  // the row.
  auto table =
      LocalizationTable::Parse("key | 10\nask | Set to {0}.\\nChange it?\n", "l.txt", nullptr);
  ASSERT_TRUE(table);
  // Stops the test here if the count is wrong, before words[0] is read.
  ASSERT_EQ(table->words.size(), 1u);
  EXPECT_EQ(table->words[0].texts, (std::vector<std::string>{"Set to {0}.\nChange it?"}));
}

TEST(LocalizationTable, MistakesNameTheLine) {
  // The error is a part of the expected message, so an entry may leave out its end.
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"word | 10\n", "l.txt:1: the first line names the columns"},
      {"key | 10 | fr\n", "l.txt:1: \"fr\" is not a language code"},
      {"key | 10\na | A\na | B\n", "l.txt:3: the key \"a\" is used twice"},
      {"key | 10\na | A | B\n", "l.txt:2: more texts than languages"},
      {"key | 10\n | A\n", "l.txt:2: a word key is missing"},
      {"# only a comment\n", "no header line"},
  };
  for (const Case& k : cases) {
    std::vector<std::string> errors;
    EXPECT_FALSE(LocalizationTable::Parse(k.text, "l.txt", &errors)) << k.text;
    ASSERT_FALSE(errors.empty()) << k.text;
    // Only the first message is compared, since one mistake can lead to more: after a wrong header
    // no languages are known, and later rows with texts would be reported too.
    EXPECT_NE(errors[0].find(k.error), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace scooter::content
