/*
 * Guards the category table's consistency: ids and part types are unique, both lookups reach the
 * right rows, and the members of a row agree with each other. A new category has to be added to
 * the expected id set here as well.
 */
#include "catalogue/PartCategories.h"

#include <gtest/gtest.h>

#include <set>

#include "catalogue/CategoryIDHelper.h"
#include "catalogue/ServerAPI.h"

namespace scooter {
namespace {

TEST(PartCategoriesTest, OneRowPerCategoryIdAndPartType) {
  std::set<int> ids;
  std::set<CategoryEnum> parts;
  for (const PartCategory& row : PartCategories::All()) {
    // insert reports false in second when the id was already there, which exposes a duplicate row.
    EXPECT_TRUE(ids.insert(row.id).second) << "category " << row.id << " has two rows";
    if (row.part) {
      EXPECT_TRUE(parts.insert(*row.part).second) << row.word;
    }
    // Comparing addresses proves the lookup returns this very row, not an equal copy.
    EXPECT_EQ(PartCategories::ById(row.id), &row);
  }
  EXPECT_EQ(ids, (std::set<int>{ServerAPI::COMPLETE_SCOOTER_CAT_ID, CategoryIDHelper::Board,
                                CategoryIDHelper::Fork, CategoryIDHelper::Wheels,
                                CategoryIDHelper::Bar, CategoryIDHelper::Compression,
                                CategoryIDHelper::Clamp, CategoryIDHelper::Headset,
                                CategoryIDHelper::Grips, CategoryIDHelper::Griptape}));
  // Walks the values 0 to 8, which relies on the part types being numbered without gaps and
  // SCOOTER staying last.
  for (int e = 0; e <= static_cast<int>(CategoryEnum::SCOOTER); ++e) {
    const PartCategory* row = PartCategories::ByPart(static_cast<CategoryEnum>(e));
    ASSERT_NE(row, nullptr) << "part type " << e << " has no row";
    EXPECT_EQ(row->part, static_cast<CategoryEnum>(e));
  }
  EXPECT_EQ(PartCategories::ById(999), nullptr);
}

TEST(PartCategoriesTest, EveryCatalogueCategoryHasItsListArrayAndIndex) {
  for (const PartCategory& row : PartCategories::All()) {
    // The complete scooter row has no list, prefabs, index or reset, so these checks don't apply
    // to it.
    if (row.id == ServerAPI::COMPLETE_SCOOTER_CAT_ID) continue;
    // change is left out because compression has none. That also explains its null place below: it
    // has one node but no change. Griptape has a change but no nodes, and wheels are excluded by
    // part type.
    EXPECT_TRUE(row.list && row.prefabs && row.index && row.reset) << row.id;
    // A category whose part task places nodes names the nodes it swaps, and back.
    EXPECT_EQ(row.place != nullptr,
              row.nodeCount() > 0 && row.change != nullptr && row.part != CategoryEnum::WHEELS)
        << row.id;
  }
}

}  // namespace
}  // namespace scooter
