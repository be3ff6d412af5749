/*
 * Checks the catalogue and the seed builds against a small fixture directory, and document parsing
 * also against short inline texts. A test that needs a catalogue loads its own through Fixture()
 * and stops when that failed, so the tests share no state and may run in any order. The seed test
 * judges generated builds with the compatibility rules themselves, so a change to those rules can
 * make it fail without a change to SeedBuilds.
 */
#include "server/Catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "rules/CompatibilityRules.h"
#include "server/SeedBuilds.h"
#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

// EXPECT_TRUE is used because gtest's fatal ASSERT_TRUE returns without a value and does not
// compile in a function with a result. A failed load therefore comes back as null with its message
// reported, and the caller must stop on null itself.
std::unique_ptr<Catalogue> Fixture() {
  std::string error;
  auto c = Catalogue::Load(testing::FixtureCatalogueDir(), &error);
  EXPECT_TRUE(c) << error;
  return c;
}

TEST(CatalogueTest, ReadsTheDocuments) {
  auto c = Fixture();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->Products().size(), 17u);
  const Catalogue::Product* deck = c->Find(101);
  ASSERT_TRUE(deck);
  EXPECT_EQ(deck->name, "Alpha Deck");
  EXPECT_EQ(deck->category, 22);
  EXPECT_EQ(deck->comp_alg, "deck 1");  // lower-cased as the configurator stores it
  ASSERT_EQ(deck->variants.size(), 2u);
  EXPECT_EQ(deck->variants[1].name, "Red");
  // Compares addresses: the result must be the element inside the product's own vector, not a
  // copy, so it lives no longer than the catalogue.
  EXPECT_EQ(Catalogue::FindVariant(*deck, "DK-ALPHA-RED"), &deck->variants[1]);
  EXPECT_FALSE(Catalogue::FindVariant(*deck, "null"));
  EXPECT_FALSE(c->Find(12345));
  EXPECT_EQ(c->BrandName(2), "Kinetic");
  EXPECT_EQ(c->FindCategory(45)->name, "Clamps");
}

TEST(CatalogueTest, CompleteScootersComeFromTheNewestSaveOfTheDataFile) {
  auto c = Fixture();
  ASSERT_TRUE(c);
  // The file holds an outdated object first (the parser appends each save).
  ASSERT_EQ(c->Completes().size(), 2u);
  const Catalogue::CompleteScooter& pro = c->Completes()[0];
  EXPECT_EQ(pro.bcid, 901);
  EXPECT_EQ(pro.name, "Complete Pro Scooter");
  ASSERT_EQ(pro.parts.size(), 7u);  // the part without a product id is not sold on its own
  EXPECT_EQ(pro.parts[0], (BuildPart{101, "DK-ALPHA-BLK"}));
}

TEST(CatalogueTest, PricesPerCurrency) {
  auto c = Fixture();
  ASSERT_TRUE(c);
  struct Case {
    BuildPart part;
    std::string currency;
    double amount;  // -1: no price
  };
  // An unknown sku falls back like "null": both give 199.95, not the red variant's 209.95. A
  // currency or product without a price gives no value at all, not an amount of zero.
  const Case cases[] = {
      {{101, "DK-ALPHA-RED"}, "AUD", 209.95}, {{101, "DK-ALPHA-RED"}, "USD", 140},
      {{101, "null"}, "AUD", 199.95},  // no chosen variant: the first priced one
      {{101, "NO-SUCH-SKU"}, "AUD", 199.95},  {{441, "null"}, "USD", -1},  // priced in AUD only
      {{101, "DK-ALPHA-RED"}, "EUR", -1},     {{999, "null"}, "AUD", -1},
  };
  for (const Case& k : cases) {
    auto p = c->PartPrice(k.part, k.currency);
    if (k.amount < 0) {
      EXPECT_FALSE(p) << k.part.id << " " << k.currency;
    } else {
      // Must be fatal, as the next line dereferences p.
      ASSERT_TRUE(p) << k.part.id << " " << k.currency;
      EXPECT_DOUBLE_EQ(p->amount, k.amount);
    }
  }
  // Unpriced parts add nothing and do not void the sum. In USD only the red deck counts, so the
  // total is 140. In AUD the clamp adds 35 to 209.95, giving 244.95, and the unknown product 999
  // again adds nothing.
  auto total = c->PriceOf({{101, "DK-ALPHA-RED"}, {441, "null"}, {999, "x"}}, "USD");
  EXPECT_DOUBLE_EQ(total.price.amount, 140);
  EXPECT_EQ(total.price.currency_token, "US$");
  ASSERT_EQ(total.prices.size(), 2u);
  EXPECT_EQ(total.prices[0].currency_code, "AUD");
  EXPECT_DOUBLE_EQ(total.prices[0].amount, 244.95);
}

TEST(CatalogueTest, UnreadableDocumentsAreErrors) {
  std::string error;
  EXPECT_FALSE(Catalogue::Load("/nonexistent", &error));
  EXPECT_NE(error.find("products_new.json"), std::string::npos);
  // Valid JSON is not enough: without the "products" array the load fails, and the error has to
  // name it.
  EXPECT_FALSE(Catalogue::FromDocuments("{\"items\":[]}", "{\"categories\":[]}", "{\"brands\":[]}",
                                        "", &error));
  EXPECT_NE(error.find("products"), std::string::npos);
  EXPECT_FALSE(
      Catalogue::FromDocuments("{\"products\":[]}", "nope", "{\"brands\":[]}", "", &error));
  // The completes text may be empty, as in the last case below, but once given it must parse.
  EXPECT_FALSE(Catalogue::FromDocuments("{\"products\":[]}", "{\"categories\":[]}",
                                        "{\"brands\":[]}", "{]", &error));
  EXPECT_TRUE(Catalogue::FromDocuments("{\"products\":[]}", "{\"categories\":[]}",
                                       "{\"brands\":[]}", "", &error));
}

TEST(SeedBuildsTest, GeneratedExamplesRespectTheRules) {
  auto c = Fixture();
  ASSERT_TRUE(c);
  auto seeds = SeedBuilds::Generate(*c);
  ASSERT_EQ(seeds.size(), 3u);
  // A build fits when none of its classes is on the conflict list made from all of them. With
  // "wheels 2" and "deck 2" together, the list holds "deck 2", so the build is refused.
  auto fits = [](const std::vector<std::string>& classes) {
    auto conflicts = CompatibilityRules::IncompatibleTypes(classes);
    for (auto& cls : classes)
      if (!CompatibilityRules::IsCompatible(cls, conflicts)) return false;
    return true;
  };
  for (const Storage::Seed& s : seeds) {
    std::vector<std::string> classes;
    std::set<int> categories;
    for (auto& p : s.parts) {
      classes.push_back(c->Find(p.id)->comp_alg);
      categories.insert(c->Find(p.id)->category);
    }
    // The set drops repeats, so its size equals the number of parts only when no category occurs
    // twice.
    EXPECT_EQ(categories.size(), s.parts.size()) << s.name;  // one product per category
    EXPECT_TRUE(fits(classes)) << s.name << " " << ::testing::PrintToString(classes);
    // A part category is left out only when none of its products would fit.
    for (int cat : {22, 23, 42, 47, 45, 43, 48, 49}) {
      if (categories.count(cat)) continue;
      for (const Catalogue::Product& p : c->Products()) {
        if (p.category != cat) continue;
        // Tries the candidate on a copy, so that each product is judged against the build as
        // generated and not against earlier candidates.
        auto with = classes;
        with.push_back(p.comp_alg);
        EXPECT_FALSE(fits(with)) << s.name << " could have had " << p.name;
      }
    }
  }
  EXPECT_TRUE(seeds[0].build_of_the_week);
  EXPECT_NE(seeds[0].parts, seeds[1].parts);

  // The seed file beside the catalogue wins.
  auto fromFile = SeedBuilds::For(*c, testing::FixtureCatalogueDir());
  // The generator gives three seeds for this catalogue, so four show that the file was used in its
  // place.
  ASSERT_EQ(fromFile.size(), 4u);
  EXPECT_EQ(fromFile[0].name, "Street Classic");
  EXPECT_TRUE(fromFile[0].is_public);
  EXPECT_EQ(fromFile[2].best_seller_rank, 1);
  EXPECT_TRUE(fromFile[3].build_of_the_week);
}

}  // namespace
}  // namespace scooter::server
