/*
 * Checks the price, option and build records by filling plain objects by hand and comparing what
 * their methods return. Products go as a list of shared pointers into Configuration, which reads
 * each one's id and chosen variant. The cases dwell on absent data: no price records, no real sku,
 * no variant chosen, no product at all. Each test builds its own objects, so none depends on
 * another.
 */
#include "catalogue/Product.h"

#include <gtest/gtest.h>

#include "catalogue/Configuration.h"
#include "catalogue/ProductOption.h"

namespace scooter {
namespace {

ProductPrice Price(float amount, const char* code) {
  ProductPrice p;
  p.amount = amount;
  p.currency_code = code;
  p.currency_token = "$";
  return p;
}

// The answer 0 covers both a missing list and a list without the code, so a caller cannot tell
// either from a real price of 0.
TEST(ProductTest, PriceInCustomCurrencyTakesTheFirstExactMatchElseZero) {
  Product p;
  EXPECT_EQ(p.GetPriceInCustomCurrency("AUD"), 0);  // prices absent
  p.prices = std::vector<ProductPrice>{Price(10, "USD"), Price(20, "EUR")};
  EXPECT_EQ(p.GetPriceInCustomCurrency("AUD"), 0);  // other currencies only
  EXPECT_EQ(p.GetPriceInCustomCurrency("usd"), 0);  // exact, case-sensitive
  p.prices = std::vector<ProductPrice>{Price(10, "AUD"), Price(99, "AUD")};
  EXPECT_EQ(p.GetPriceInCustomCurrency("AUD"), 10);
  // The discount lookup uses its own list and does not fall back on the regular AUD price of 10.
  EXPECT_EQ(p.GetDiscountedPriceInCustomCurrency("AUD"), 0);
  p.discount_prices = std::vector<ProductPrice>{Price(7.5f, "AUD")};
  EXPECT_EQ(p.GetDiscountedPriceInCustomCurrency("AUD"), 7.5f);
}

// A value counts when its sku is neither empty nor the text "null", and two such values are
// needed. So {"", "null", "ABC-123"} counts 1 and gives false, while {"A", "", "B"} counts 2 and
// gives true: length plays no part here, unlike in IsSellableVariant.
TEST(ProductOptionTest, HasMoreThanOneOptionCountsOnlyRealSkus) {
  struct Case {
    std::vector<std::string> skus;
    bool expected;
  };
  const Case cases[] = {
      {{}, false},
      {{"", "null", "ABC-123"}, false},
      {{"ABC-123", "ABC-456"}, true},
      {{"null", "null"}, false},
      {{"A", "", "B"}, true},
  };
  for (const Case& c : cases) {
    ProductOption option;
    for (auto& sku : c.skus)
      option.values.push_back(std::make_shared<ProductOptionValue>(1, "v", sku));
    EXPECT_EQ(option.HasMoreThanOneOption(), c.expected) << ::testing::PrintToString(c.skus);
  }
  // A sellable variant's sku is longer than 5 characters, not bytes.
  EXPECT_TRUE(IsSellableVariant("SKU-12"));
  EXPECT_FALSE(IsSellableVariant("SKU-1"));
  EXPECT_FALSE(IsSellableVariant("null"));
  EXPECT_FALSE(IsSellableVariant("ÉÉÉÉÉ")) << "10 bytes, 5 characters";
  EXPECT_TRUE(IsSellableVariant("ÉÉÉÉÉÉ"));

  ProductOptionValue v(7, "Red", "RED-1");
  EXPECT_EQ(v.id, 7);
  EXPECT_EQ(v.name, "Red");
  EXPECT_EQ(v.sku, "RED-1");
}

TEST(ProductTest, ToStringListsTheFieldsWithPriceZeroAndTheChosenVariant) {
  Product p;
  p.id = 101;
  p.name = "Pro Deck";
  p.category = 22;
  p.primary_image = "http://img/101.jpg";
  p.price = Price(199, "AUD");  // never shown: the text form always says 0
  p.weight = 1.5f;
  p.brand_id = 3;
  p.brand_name = "Envy";
  p.hasModel = true;
  p.assetBundle = "deck_pro";
  p.assetName = "product";
  p.sku = "DECK";
  p.inventory_level = 4;
  EXPECT_EQ(p.ToString(),
            "id: 101\nname: Pro Deck\ncategogy: 22\nmodel: \nprimary_image: http://img/101.jpg\n"
            "price: 0\nweight: 1.5\nbrand_id: 3\nbrand_name: Envy\nhasModel: true\n"
            "assetBundle: deck_pro\nassetName: product\nsku: DECK\ninventory_level: 4\n"
            "selOptionValue: null\narchived: false");
  // With a variant chosen, the line changes from "null" to the variant's name, a colon and its
  // sku.
  p.selOptionValue = std::make_shared<ProductOptionValue>(11, "Black", "DECK-BLK");
  EXPECT_NE(p.ToString().find("\nselOptionValue: Black: DECK-BLK\n"), std::string::npos);
}

TEST(ConfigurationTest, ParameterlessAndEmptySelectionLeaveNothingToSave) {
  Configuration plain;
  EXPECT_EQ(plain.bc_id, -1);
  EXPECT_EQ(plain.id, 0);
  EXPECT_TRUE(plain.name.empty());
  EXPECT_FALSE(plain.price.has_value());
  EXPECT_TRUE(plain.product_ids.empty());
  // An empty list gives the same state as the default constructor, not an "autosave" build without
  // parts.
  Configuration empty(std::vector<std::shared_ptr<Product>>{});
  EXPECT_TRUE(empty.name.empty());
  EXPECT_EQ(empty.bc_id, -1);
  EXPECT_FALSE(empty.price.has_value());
}

TEST(ConfigurationTest, FromProductsTakesIdsSkusAndTheFirstProductsCurrency) {
  std::vector<std::shared_ptr<Product>> products;
  for (int id : {101, 201, 701}) {
    auto p = std::make_shared<Product>();
    p->id = id;
    products.push_back(p);
  }
  Configuration none(products);
  EXPECT_EQ(none.name, "autosave");
  EXPECT_EQ(none.id, 0);
  EXPECT_EQ(none.bc_id, -1);
  EXPECT_EQ(none.product_ids, (std::vector<int>{101, 201, 701}));
  // A product without a variant still takes a slot holding the text "null", so an index in this
  // list and in product_ids means the same product.
  EXPECT_EQ(none.product_ids_with_sku, (std::vector<std::string>{"null", "null", "null"}));
  ASSERT_TRUE(none.price.has_value());
  EXPECT_EQ(none.price->amount, 0);
  EXPECT_EQ(none.price->currency_code, "");  // the first product has no price record

  products[1]->selOptionValue = std::make_shared<ProductOptionValue>(5, "Red", "FORK-RED");
  products[0]->price = Price(12, "USD");
  Configuration chosen(products);
  EXPECT_EQ(chosen.product_ids_with_sku, (std::vector<std::string>{"null", "FORK-RED", "null"}));
  EXPECT_EQ(chosen.price->currency_code, "USD");
  EXPECT_EQ(chosen.price->currency_token, "$");
  EXPECT_EQ(chosen.price->amount, 0);  // builds carry no price of their own
}

}  // namespace
}  // namespace scooter
