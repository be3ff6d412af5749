// The packaged catalogue documents read by the configurator's own reader (ServerAPI), as at
// start-up: every category present and filled, the bracketed colour lists, sellable variants
// with their six currencies, the compatibility classes, stock and archive cases, models, and
// the complete scooters' parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalogue/ServerAPI.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Application.h"
#include "engine/json/JsonNode.h"
#include "engine/scenefile/Resources.h"
#include "rules/CompatibilityRules.h"

namespace scooter {
namespace {

constexpr int kWheels = 42;
constexpr int kComplete = ServerAPI::COMPLETE_SCOOTER_CAT_ID;

// What one reading of the catalogue leaves behind: the filled reader, the lines it logged, and the
// parts lists of the complete scooters, which stay as plain JSON.
struct Shop {
  std::unique_ptr<ServerAPI> api;
  std::vector<std::string> log;
  std::unique_ptr<engine::JsonDocument> completes;
};

// The catalogue as the app reads it at start-up, once for all tests.
const Shop& TheShop() {
  // The static's initialiser runs once, on the first call, so failures inside it are reported
  // under whichever test gets there first. The object is never deleted, which avoids any
  // destruction order at exit.
  static Shop* shop = [] {
    auto* s = new Shop;
    engine::Application::SetDataPath(CONTENT_DIR);
    s->api = std::make_unique<ServerAPI>();
    // Capturing starts before the first Create call, so the log holds everything the reader says
    // about the three documents.
    engine::LogCapture capture;
    // A missing document is named here; the reading below then goes on with empty text in its
    // place.
    for (const char* doc : {"json/products_new", "json/categories_new", "json/brands_new"}) {
      EXPECT_TRUE(engine::Resources::LoadText(doc)) << doc;
    }
    s->api->CreateProducts(engine::Resources::LoadText("json/products_new").value_or(""));
    s->api->CreateCategories(engine::Resources::LoadText("json/categories_new").value_or(""));
    s->api->CreateBrands(engine::Resources::LoadText("json/brands_new").value_or(""));
    // Runs last, when products, categories and brands have all been read.
    s->api->BuildCategoryLists();
    // Stored in the shop because the capture itself ends with this function.
    s->log = capture.Texts();
    s->completes =
        engine::JsonDocument::Parse(engine::Resources::LoadText("json/completes_3").value_or(""));
    return s;
  }();
  return *shop;
}

const ServerAPI& Api() { return *TheShop().api; }

// The variants of the colour and size option whose SKU is longer than five characters: "AB-123"
// counts, "AB-12" does not. A product without that option gives an empty list.
std::vector<std::shared_ptr<ProductOptionValue>> Sellable(const Product& p) {
  std::vector<std::shared_ptr<ProductOptionValue>> out;
  if (!p.colorSizeOption) return out;
  for (const auto& v : p.colorSizeOption->values) {
    if (v->sku.size() > 5) out.push_back(v);
  }
  return out;
}

TEST(CatalogueDocuments, TheReaderTakesAllThreeDocumentsWithoutARetry) {
  const auto& log = TheShop().log;
  // Compares whole lines, so a total that differs by one product is not found.
  auto has = [&](const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
  };
  EXPECT_TRUE(has("ALL PRODUCTS: " + std::to_string(Api().allProducts.size())));
  EXPECT_TRUE(has("ALL CATEGORIES: " + std::to_string(Api().allCategories.size())));
  EXPECT_TRUE(has("ALL BRANDS: " + std::to_string(Api().allBrands.size())));
  for (const auto& line : log) {
    EXPECT_EQ(line.find("loading"), std::string::npos) << line;
    EXPECT_EQ(line.find("UNKNOWN"), std::string::npos) << line;
  }
  // The counter of sellable variants over the whole document.
  size_t sellable = 0;
  // Recounts over every option of every product, not just the colour and size option that Sellable
  // looks at, and must arrive at the number the reader logged.
  for (const auto& p : Api().allProducts) {
    for (const auto& o : p->options) {
      for (const auto& v : o->values) sellable += v->sku.size() > 5;
    }
  }
  EXPECT_TRUE(has("diffSkuCounter: " + std::to_string(sellable)));
  EXPECT_GE(Api().allBrands.size(), 8u);
}

TEST(CatalogueDocuments, EveryCategoryIsPresentWithAShopfulOfProductsDecksFirst) {
  // Maps category id to its place in the listing, so the order can be compared without relying on
  // how the reader stores the categories.
  std::map<int, int> order;
  for (const auto& c : Api().allCategories) order[c->id] = c->order;
  EXPECT_FALSE(Api().GetCategory(kComplete)) << "the reader leaves category 19 out";
  for (int id : {22, 23, 42, 43, 44, 45, 47, 48, 49}) {
    // Checked before the lookups below, because operator[] would quietly add a missing id with
    // order 0. Category 22 comes first in the list, so it is known to exist when the others are
    // compared with it.
    ASSERT_TRUE(order.count(id)) << id;
    if (id != 22) {
      // Strictly greater: a category sharing the order number of 22 fails too.
      EXPECT_GT(order[id], order[22]) << id << " is listed before decks";
    }
  }
  for (const auto* list :
       {&Api().allDecks, &Api().allForks, &Api().allWheels, &Api().allHandlebars, &Api().allClamps,
        &Api().allHeadsets, &Api().allGrips, &Api().allGriptapes}) {
    EXPECT_GE(list->size(), 6u);
    EXPECT_LE(list->size(), 25u);
  }
  // Kept out of the loop above because its range is smaller, two to four products instead of six
  // to twenty-five.
  EXPECT_GE(Api().allCompression.size(), 2u);
  EXPECT_LE(Api().allCompression.size(), 4u);
  // Complete scooters are counted among the products, as their category is not there to ask.
  size_t completes = std::count_if(Api().allProducts.begin(), Api().allProducts.end(),
                                   [](const auto& p) { return p->category == kComplete; });
  EXPECT_GE(completes, 8u);
  EXPECT_LE(completes, 12u);
  // The price list singularises these category names.
  for (const char* name : {"Decks", "Forks", "Bars", "Clamps", "Headsets"}) {
    bool found = std::any_of(Api().allCategories.begin(), Api().allCategories.end(),
                             [&](const auto& c) { return c->name == name; });
    EXPECT_TRUE(found) << name;
  }
}

TEST(CatalogueDocuments, ProductsHaveBrandsColoursAndWeightsOfTheTrade) {
  // Weights in kilograms, in the ranges of the trade.
  const std::map<int, std::pair<float, float>> weights = {
      {22, {1.2f, 2.2f}},   {23, {0.35f, 0.55f}}, {42, {0.35f, 0.8f}},  {43, {1.0f, 1.8f}},
      {45, {0.1f, 0.35f}},  {44, {0.05f, 0.3f}},  {47, {0.05f, 0.12f}}, {48, {0.1f, 0.2f}},
      {49, {0.03f, 0.06f}}, {19, {3.0f, 5.0f}}};
  std::set<int> ids;
  for (const auto& p : Api().allProducts) {
    SCOPED_TRACE(p->name);
    EXPECT_TRUE(ids.insert(p->id).second) << "ids are unique";
    EXPECT_FALSE(p->name.empty());
    EXPECT_TRUE(p->is_compatible);
    // The brand is held twice, as an id and as a name; looking up the id must give the same name.
    EXPECT_EQ(Api().GetBrandName(p->brand_id), p->brand_name);
    // An unlisted category stops the test here, since at() below would throw for it.
    ASSERT_TRUE(weights.count(p->category));
    // Both ends of the range are allowed: a product in category 23 may weigh exactly 0.35.
    EXPECT_GE(p->weight, weights.at(p->category).first);
    EXPECT_LE(p->weight, weights.at(p->category).second);
    EXPECT_FALSE(p->comp_alg.empty());
    for (const auto& c : p->colors) EXPECT_FALSE(c.empty()) << "a colour list read cleanly";
    if (p->category == kWheels) {
      EXPECT_FALSE(p->colors.empty()) << "wheels name their core colours";
    }
    int marked = 0;
    for (const auto& o : p->options) {
      // Adds one per option, however many long SKUs it holds. An option with four sellable
      // variants gives 1; a second such option makes it 2 and fails.
      marked += std::any_of(o->values.begin(), o->values.end(),
                            [](const auto& v) { return v->sku.size() > 5; });
    }
    EXPECT_LE(marked, 1) << "one option of sellable variants at most";
  }
  // Colours are gathered per category, in first-seen order.
  EXPECT_FALSE(Api().allColors.at(22).empty());
}

TEST(CatalogueDocuments, SellableVariantsCarryTheirPriceInSixCurrencies) {
  size_t withVariants = 0;
  int soldOut = 0;
  for (const auto& p : Api().allProducts) {
    auto values = Sellable(*p);
    // Products without sellable variants are skipped here, but still count in the total that the
    // share is taken from.
    if (values.empty()) continue;
    ++withVariants;
    SCOPED_TRACE(p->name);
    for (const auto& v : values) {
      ASSERT_TRUE(v->price) << v->sku;
      EXPECT_EQ(v->price->currency_code, "AUD");
      // The list of prices can be null, so it is asserted before being dereferenced.
      ASSERT_TRUE(v->prices) << v->sku;
      std::vector<std::string> codes;
      for (const auto& price : *v->prices) {
        codes.push_back(price.currency_code);
        EXPECT_GT(price.amount, 0) << v->sku << " " << price.currency_code;
        EXPECT_FALSE(price.currency_token.empty());
      }
      // Sorting makes the order in the document irrelevant, while a missing, extra or doubled
      // currency still fails the comparison.
      std::sort(codes.begin(), codes.end());
      EXPECT_EQ(codes, (std::vector<std::string>{"AUD", "CAD", "EUR", "GBP", "NZD", "USD"}));
      // The variant's single price and the AUD entry of its list must agree.
      EXPECT_FLOAT_EQ(PriceInCurrency(v->prices, "AUD"), v->price->amount);
      soldOut += v->inventory_level <= 0;
    }
  }
  // About a third of the products come in variants; some variants are sold out.
  double share = double(withVariants) / double(Api().allProducts.size());
  EXPECT_GT(share, 0.25);
  EXPECT_LT(share, 0.45);
  EXPECT_GT(soldOut, 0);
}

TEST(CatalogueDocuments, ClassesCoverEveryRuleAndSomeThatFitEverything) {
  std::set<std::string> classes;
  for (const auto& p : Api().allProducts) classes.insert(p->comp_alg);
  // Each class the rules name must occur on at least one product, so no rule is left without a
  // product it can apply to.
  for (const std::string& c : CompatibilityRules::RuleClasses()) {
    EXPECT_TRUE(classes.count(c)) << c;
  }
  for (const char* c : {"deck 1", "fork 5", "wheels 1", "bar 1", "clamp 5", "grips 1"}) {
    EXPECT_TRUE(classes.count(c)) << c;
  }
}

TEST(CatalogueDocuments, StockArchiveAndModelCasesArePresent) {
  int outOfStock = 0, archived = 0, fake = 0, noModel = 0;
  std::set<std::string> bundles;
  for (const auto& p : Api().allProducts) {
    // Complete scooters are left out of the stock and missing-model counts. One product may add to
    // several counters, such as archived and out of stock.
    outOfStock += p->category != kComplete && p->inventory_level <= 0;
    archived += p->archived;
    fake += p->assetBundle == "fake" && !p->hasModel;
    noModel += p->assetBundle.empty() && p->category != kComplete;
    // The name checks are for modelled products only; the several products sharing the bundle name
    // "fake" would otherwise break the uniqueness check.
    if (!p->hasModel) continue;
    EXPECT_EQ(p->assetName, "product");
    // Bundle names: lower case, safe in a path, one product each.
    EXPECT_TRUE(bundles.insert(p->assetBundle).second) << p->assetBundle;
    EXPECT_TRUE(std::all_of(p->assetBundle.begin(), p->assetBundle.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    })) << p->assetBundle;
  }
  EXPECT_GE(outOfStock, 3);
  EXPECT_GE(archived, 3);
  EXPECT_GE(fake, 2);
  EXPECT_GE(noModel, 2);
}

TEST(CatalogueDocuments, CompleteScootersAreMadeOfCatalogueParts) {
  // The parse result is null when the document is missing or malformed, and everything below reads
  // from it.
  ASSERT_NE(TheShop().completes, nullptr);
  std::set<int> listed;
  for (const auto& c : TheShop().completes->root()["completes"].Elements()) {
    SCOPED_TRACE(c.GetString("name"));
    // "bcid" links an entry to the catalogue product with that id; name, SKU and archived flag are
    // then compared between the two documents.
    auto complete = Api().GetProduct(c.GetInt("bcid"));
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->category, kComplete);
    EXPECT_EQ(complete->name, c.GetString("name"));
    EXPECT_EQ(complete->sku, c.GetString("sku"));
    EXPECT_EQ(c.GetBool("archived"), complete->archived);
    listed.insert(complete->id);

    std::set<int> categories;
    std::vector<std::string> classes;
    float weight = 0;
    for (const auto& part : c["parts"].Elements()) {
      auto p = Api().GetProduct(part.GetInt("bcid"));
      ASSERT_TRUE(p) << part.GetString("bcid");
      // A second part of the same category fails here. Together with the set compared after the
      // loop, this means exactly eight parts, one from each category.
      EXPECT_TRUE(categories.insert(p->category).second);
      EXPECT_EQ(part.GetString("name"), p->name);
      EXPECT_EQ(part.GetString("model_path"), p->assetBundle);
      EXPECT_EQ(part.GetBool("modelled"), p->hasModel);
      std::string sku = part.GetString("sku");
      // A part with the SKU "null" names no variant. Any other SKU must belong to a sellable
      // variant of that same product.
      if (sku != "null") {
        auto values = Sellable(*p);
        EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](const auto& v) {
          return v->sku == sku;
        })) << sku;
      }
      classes.push_back(p->comp_alg);
      weight += p->weight;
    }
    EXPECT_EQ(categories, (std::set<int>{22, 23, 42, 43, 45, 47, 48, 49}));
    // Classes are gathered first and tested together, because a conflict lies between parts, not
    // in a single one.
    EXPECT_TRUE(CompatibilityRules::Conflicts(classes).empty());
    // The scooter weighs what its parts weigh together, within 0.01 kg: parts adding up to 3.60
    // allow 3.605 but not 3.62.
    EXPECT_NEAR(complete->weight, weight, 0.01f);
  }
  size_t completes = std::count_if(Api().allProducts.begin(), Api().allProducts.end(),
                                   [](const auto& p) { return p->category == kComplete; });
  // The set holds distinct ids, so an entry listed twice cannot make up for a missing one: ten
  // entries with one repeated give 9, not 10.
  EXPECT_EQ(listed.size(), completes) << "every complete scooter has its parts list";
}

}  // namespace
}  // namespace scooter
