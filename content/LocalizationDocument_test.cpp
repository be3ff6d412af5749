// Checks the packaged "json/localization" resource in its exchange format.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace {

TEST(LocalizationDocument, EveryKeyHasEnglishAndFrench) {
  auto text = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/localization.json");
  ASSERT_TRUE(text);
  auto doc = engine::JsonDocument::Parse(*text);
  ASSERT_NE(doc, nullptr);
  auto root = doc->root();
  // The exchange format: "locales" first, then "translations".
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"locales", "translations"}));
  // The size is asserted first, so both At calls below are in range.
  ASSERT_EQ(root["locales"].Size(), 2u);
  EXPECT_EQ(root["locales"].At(0).AsInt(), 10);
  EXPECT_EQ(root["locales"].At(1).AsInt(), 14);

  std::set<std::string> keys;
  std::string dealsInFrench;
  for (const auto& w : root["translations"].Elements()) {
    std::string key = w.GetString("wordKey");
    SCOPED_TRACE(key);
    EXPECT_TRUE(keys.insert(key).second) << "word keys are unique";
    // Starts afresh for each word. A repeated language fails on insertion, and the comparison
    // after the loop rejects a missing or additional one.
    std::set<int> languages;
    for (const auto& t : w["translations"].Elements()) {
      EXPECT_TRUE(t["language"].IsNumber());
      EXPECT_TRUE(languages.insert(t.GetInt("language")).second);
      EXPECT_FALSE(t.GetString("translation").empty());
      // Picked up in passing; if the word or its French text is absent, the string stays empty and
      // the last check fails.
      if (key == "deals" && t.GetInt("language") == 14) dealsInFrench = t.GetString("translation");
    }
    EXPECT_EQ(languages, (std::set<int>{10, 14}));
  }
  // Without a minimum, an empty list of translations would pass the whole loop unchecked.
  EXPECT_GE(keys.size(), 40u);
  EXPECT_EQ(dealsInFrench, "Promos");
}

}  // namespace
