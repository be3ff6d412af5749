/*
 * Checks the catalogue from text to validated result without touching the disk, then the price
 * conversion, colour text and compatibility rules that belong to it. The catalogue tests start
 * from the same small shop of brands and categories and parse short product texts into it; a parse
 * must succeed before Validate is tried, so that a failure can be placed. Mistakes are matched by
 * a fragment of the message, which leaves room for further messages from the same input.
 */
#include "content/tools/SourceCatalogue.h"

#include <gtest/gtest.h>

#include "content/tools/CatalogueDocuments.h"
#include "rules/CompatibilityRules.h"

namespace scooter::content {
namespace {

// A small shop: two brands, the part categories and a complete scooter category.
SourceCatalogue Shop() {
  SourceCatalogue c;
  EXPECT_TRUE(c.ParseBrands("1 | Alpha\n2 | Beta\n", "brands.txt", nullptr));
  // The eight categories under 18 are exactly those Validate demands of a complete scooter; 19 is
  // the complete category itself. The missing spaces around the bars show that they are optional.
  EXPECT_TRUE(c.ParseCategories(
      "22|18|1|1|Decks\n23|18|1|2|Forks\n42|18|1|3|Wheels\n43|18|1|4|Bars\n"
      "45|18|1|5|Clamps\n47|18|1|7|Headsets\n48|18|1|8|Grips\n49|18|1|9|Griptape\n"
      "19|0|1|10|Complete Scooters\n",
      "categories.txt", nullptr));
  return c;
}

// One product for each part category, with a second wheel set to provoke conflicts. Only the deck
// has sellable variants, so only it needs a price: Black uses the product's 100, Raw has its own
// 120.50.
const char* kParts = R"(category: 22
product: 1 Deck One
brand: Alpha
sku: AL-DECK1
weight: 1.9
class: Deck 2
price: 100
option: Colour
  Black | AL-DECK1-BLK | 3
  Raw | AL-DECK1-RAW | 0 | 120.50
category: 23
product: 2 Fork Two
brand: Alpha
sku: AL-FORK2
weight: 0.4
stock: 4
class: Fork 5
category: 42
product: 3 Wheels Small
brand: Beta
sku: BE-WHS
weight: 0.5
stock: 9
class: Wheels 1
product: 4 Wheels Big
brand: Beta
sku: BE-WHB
weight: 0.7
stock: 2
class: Wheels 2
category: 43
product: 5 Bar
brand: Beta
sku: BE-BAR
weight: 1.5
stock: 1
class: Bar 1
category: 45
product: 6 Clamp
brand: Beta
sku: BE-CLAMP
weight: 0.2
stock: 1
class: Clamp 5
category: 47
product: 7 Headset
brand: Beta
sku: BE-HS
weight: 0.1
stock: 1
class: Headset 1
category: 48
product: 8 Grips
brand: Beta
sku: BE-GRIPS
weight: 0.1
stock: 1
class: Grips 1
category: 49
product: 9 Tape
brand: Beta
sku: BE-TAPE
weight: 0.05
stock: 1
class: Griptape 1
)";

TEST(SourceCatalogue, ReadsProductsVariantsAndCompletes) {
  SourceCatalogue c = Shop();
  std::vector<std::string> errors;
  ASSERT_TRUE(c.ParseProducts(kParts, "parts.txt", &errors)) << errors[0];
  // A second call adds to the same catalogue, as Load does for the next file, and has to state its
  // category again.
  ASSERT_TRUE(c.ParseProducts(
      "category: 19\nproduct: 50 Complete\nbrand: Alpha\nsku: AL-COMP\nclass: Complete 1\n"
      "parts: 1 AL-DECK1-RAW, 2, 3, 5, 6, 7, 8, 9\n",
      "completes.txt", &errors));
  ASSERT_TRUE(c.Validate(&errors)) << errors[0];

  const auto* deck = c.FindProduct(1);
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->weightGrams, 1900);
  EXPECT_EQ(deck->Stock(), 3);  // the sum of the variants' stock
  ASSERT_EQ(deck->options.size(), 1u);
  ASSERT_EQ(deck->options[0].values.size(), 2u);
  EXPECT_EQ(deck->options[0].values[1].priceCents, 12050);
  EXPECT_TRUE(deck->HasSellableVariant());

  // The complete's weight is the sum of its parts'.
  const auto* complete = c.FindProduct(50);
  ASSERT_NE(complete, nullptr);
  // Wheels 3 at 500 g are the ones listed, giving 4750 g in all. The complete has no weight line,
  // so the figure can only come from Validate.
  EXPECT_EQ(complete->weightGrams, 1900 + 400 + 500 + 1500 + 200 + 100 + 100 + 50);
  EXPECT_EQ(complete->parts[0].sku, "AL-DECK1-RAW");
}

TEST(SourceCatalogue, CompletesMustBeMadeOfExistingFittingParts) {
  struct Case {
    const char* parts;
    const char* error;
  };
  // Each row departs from the good list "1, 2, 3, 5, 6, 7, 8, 9" in one respect: a part missing,
  // unknown, doubled, in a variant that does not exist, or of a class that does not fit.
  const Case cases[] = {
      {"1, 2, 3, 5, 6, 7, 8", "no part of category 49"},
      {"1, 2, 3, 5, 6, 7, 8, 9, 77", "part 77 is not in the catalogue"},
      {"1, 2, 3, 4, 5, 6, 7, 8, 9", "two parts of category 42"},
      {"1 AL-DECK1-RED, 2, 3, 5, 6, 7, 8, 9", "part 1 has no variant AL-DECK1-RED"},
      // 120 mm wheels rule out the Deck 2 deck.
      {"1, 2, 4, 5, 6, 7, 8, 9", "class \"deck 2\" does not fit"},
  };
  for (const Case& k : cases) {
    // A fresh shop per row, since parsing appends and products left from the row before would
    // count as duplicates.
    SourceCatalogue c = Shop();
    std::vector<std::string> errors;
    ASSERT_TRUE(c.ParseProducts(kParts, "parts.txt", &errors));
    ASSERT_TRUE(c.ParseProducts(std::string("category: 19\nproduct: 50 Complete\nbrand: "
                                            "Alpha\nsku: AL-COMP\nclass: Complete 1\nparts: ") +
                                    k.parts + "\n",
                                "completes.txt", &errors));
    EXPECT_FALSE(c.Validate(&errors)) << k.parts;
    bool found = false;
    // Searches all messages, because one wrong part can break several rules: the row with both
    // wheel sets also brings in the larger wheels.
    for (const auto& e : errors) found |= e.find(k.error) != std::string::npos;
    EXPECT_TRUE(found) << "expected \"" << k.error << "\" for " << k.parts;
  }
}

TEST(SourceCatalogue, MistakesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The number after the file name counts from 1, so "weight: heavy" on the fourth line gives
  // parts.txt:4. "colour" is refused because it starts with a small letter and is not a known key,
  // and 12.345 because a price has at most two decimals.
  const Case cases[] = {
      {"category: 22\nproduct: 1 A\nbrand: Alpha\nweight: heavy\n", "parts.txt:4: weight"},
      {"category: 22\nproduct: 1 A\ncolour: Red\n", "parts.txt:3: unknown key \"colour\""},
      {"category: 22\n  Black | SKU-BLACK | 1\n", "parts.txt:2: an indented value line"},
      {"category: 22\nproduct: 1 A\noption: Colour\n  Black | SKU-BLACK\n",
       "parts.txt:4: expected \"name | sku | stock"},
      {"product: 1 A\n", "parts.txt:1: a \"category:\" line"},
      {"category: 22\nproduct: 1 A\nprice: 12.345\n", "parts.txt:3: unreadable price"},
      {"category: 22\nsku: X\n", "parts.txt:2: \"sku\" outside a product"},
  };
  for (const Case& k : cases) {
    SourceCatalogue c = Shop();
    std::vector<std::string> errors;
    EXPECT_FALSE(c.ParseProducts(k.text, "parts.txt", &errors)) << k.text;
    ASSERT_FALSE(errors.empty()) << k.text;
    // Only the first message is compared, so the mistake itself must be reported before anything
    // that follows from it.
    EXPECT_NE(errors[0].find(k.error), std::string::npos) << errors[0];
  }
}

TEST(SourceCatalogue, ValidationFindsDuplicatesAndMissingPrices) {
  SourceCatalogue c = Shop();
  std::vector<std::string> errors;
  ASSERT_TRUE(
      c.ParseProducts("category: 22\n"
                      "product: 1 A\nbrand: Alpha\nsku: DUP-SKU\nweight: 1\nclass: Deck 1\n"
                      "option: Colour\n  Black | A-BLACK-1 | 1\n"
                      "product: 1 B\nbrand: Gamma\nsku: DUP-SKU\nweight: 1\nclass: Deck 1\n",
                      "parts.txt", &errors));
  EXPECT_FALSE(c.Validate(&errors));
  auto has = [&](const std::string& s) {
    for (const auto& e : errors) {
      if (e.find(s) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("parts.txt:8: a sellable variant needs a price"));
  EXPECT_TRUE(has("parts.txt:9: product id used twice"));
  EXPECT_TRUE(has("parts.txt:9: unknown brand \"Gamma\""));
  EXPECT_TRUE(has("parts.txt:9: sku DUP-SKU used twice"));
}

TEST(CatalogueDocuments, PricesConvertToShopPricesEndingInNinetyFive) {
  struct Case {
    int aud;
    const char* currency;
    int cents;
  };
  // The notes show the converted amount, the nearest whole unit, and that less 0.05. For the 50
  // cent row, the rate implied by 7.77 for 14.95 gives about 0.26, which rounds to 0 and would end
  // below zero without the lower limit.
  const Case cases[] = {
      {22995, "AUD", 22995},  // AUD stays as written
      {22995, "USD", 15195},  // 151.77 -> 152 -> 151.95
      {22995, "EUR", 13995},  // 140.27 -> 140 -> 139.95
      {1495, "GBP", 795},     // 7.77 -> 8 -> 7.95
      {1495, "NZD", 1595},    // 16.30 -> 16 -> 15.95
      {8995, "CAD", 8095},    // 80.96 -> 81 -> 80.95
      {50, "GBP", 95},        // never below 0.95
      {1000, "JPY", 0},       // not a currency of the shop
  };
  for (const Case& k : cases) {
    EXPECT_EQ(CatalogueDocuments::ConvertCents(k.aud, k.currency), k.cents)
        << k.aud << " " << k.currency;
  }
}

TEST(CatalogueDocuments, ColourTextIsTheBracketedList) {
  EXPECT_EQ(CatalogueDocuments::ColourText({"Black", "Blue"}), "[ \"Black\", \"Blue\" ]");
  // No colours gives empty text, not a pair of empty brackets.
  EXPECT_EQ(CatalogueDocuments::ColourText({}), "");
}

TEST(CompatibilityRules, ForkRuleComesFirstAndDuplicatesStay) {
  auto out = CompatibilityRules::IncompatibleTypes({"fork 3", "bar 3"});
  std::vector<std::string> expected = {"clamp 1", "clamp 2", "clamp 4", "wheels 2",
                                       "clamp 2", "clamp 4", "clamp 2"};
  // Compares whole vectors, so both the order and the repeated "clamp 2" and "clamp 4" are part of
  // what is fixed here.
  EXPECT_EQ(out, expected);
  // With both classes of a row chosen only the second is ruled out.
  EXPECT_EQ(CompatibilityRules::Conflicts({"clamp 2", "bar 2"}), std::vector<std::string>{"bar 2"});
  // Classes that fit together give an empty list, on which Validate's loop reports nothing.
  EXPECT_TRUE(CompatibilityRules::Conflicts({"deck 1", "fork 5", "wheels 2", "clamp 3"}).empty());
}

}  // namespace
}  // namespace scooter::content
