/*
 * Checks the category maps against a hand-written list of ids, part types and words, then checks
 * that ids outside the maps give no category, no word and a logged error.
 */
#include "catalogue/CatMap.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"

namespace scooter {
namespace {

TEST(CatMapTest, BothMapsAreExactInversesOverTheNineMappedCategories) {
  struct Case {
    int id;
    CategoryEnum category;
    const char* word;
  };
  const Case cases[] = {
      {22, CategoryEnum::DECK, "deck"},       {43, CategoryEnum::BAR, "bar"},
      {45, CategoryEnum::CLAMP, "clamp"},     {47, CategoryEnum::HEADSET, "headset"},
      {23, CategoryEnum::FORK, "fork"},       {48, CategoryEnum::GRIPS, "grips"},
      {42, CategoryEnum::WHEELS, "wheels"},   {49, CategoryEnum::GRIPTAPE, "griptape"},
      {19, CategoryEnum::SCOOTER, "scooter"},
  };
  // The cases are nine distinct pairs, so size 9 together with the lookups below leaves no room
  // for an extra entry in either map.
  EXPECT_EQ(CatMap::CATEGORIES_TO_ID_MAP.size(), 9u);
  EXPECT_EQ(CatMap::ID_TO_CATEGORIES_MAP.size(), 9u);
  for (const Case& c : cases) {
    EXPECT_EQ(CatMap::CATEGORIES_TO_ID_MAP.at(c.category), c.id);
    EXPECT_EQ(CatMap::ID_TO_CATEGORIES_MAP.at(c.id), c.category);
    EXPECT_EQ(CatMap::ToString(c.id), c.word);
  }
}

TEST(CatMapTest, CompressionAndUnknownIdsHaveNoEntryAndNoWord) {
  // 44 has a table row but no part type, while 0, 20 and 999 have no row; both kinds must behave
  // alike.
  for (int id : {44, 0, 20, 999}) {
    EXPECT_FALSE(CatMap::HasId(id)) << id;
    EXPECT_FALSE(CatMap::CategoryOf(id).has_value()) << id;
    engine::LogCapture log;
    EXPECT_EQ(CatMap::ToString(id), "");
    EXPECT_TRUE(log.ContainsPart("has no part type"));
  }
}

}  // namespace
}  // namespace scooter
