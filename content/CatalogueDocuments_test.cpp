// Checks the packaged catalogue documents the way the configurator reads them: the lenient
// reading rules, the bracketed colour lists, sellable variants (SKU longer than five
// characters) with their six currencies, the compatibility classes, and the complete
// scooters' parts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "content/tools/CompatibilityRules.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace {

const int kWheels = 42;
const int kComplete = 19;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The reader's colour rule: remove "[ ", " ]" and quotes, split at ", ".
std::vector<std::string> Colours(std::string text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  for (const char* cut : {"[ ", " ]", "\""}) {
    for (size_t p; (p = text.find(cut)) != std::string::npos;) text.erase(p, strlen(cut));
  }
  size_t start = 0;
  while (true) {
    size_t p = text.find(", ", start);
    out.push_back(text.substr(start, p == std::string::npos ? p : p - start));
    if (p == std::string::npos) break;
    start = p + 2;
  }
  return out;
}

struct Value {
  int id = 0;
  std::string name, sku;
  int inventory = 0;
  bool hasPrice = false;
  std::string priceCode;
  std::vector<std::pair<std::string, float>> prices;  // absent: empty
};

struct Product {
  int id, category, brandId, inventory;
  std::string name, brandName, sku, compAlg, colourText, model;
  float weight;
  bool archived, isCompatible, hasModelKey, hasModel;
  std::vector<std::string> colours;
  std::vector<Value> sellable;  // the values of the product's colour/size option
  int sellableOptions = 0;
};

struct Catalogue {
  std::unique_ptr<engine::JsonDocument> productsDoc, categoriesDoc, brandsDoc, completesDoc;
  std::vector<Product> products;
  std::map<int, Product*> byId;
};

std::unique_ptr<engine::JsonDocument> ReadDoc(const std::string& name) {
  auto text = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/" + name);
  EXPECT_TRUE(text.has_value()) << name;
  if (!text) return nullptr;
  std::string error;
  auto doc = engine::JsonDocument::Parse(*text, &error);
  EXPECT_NE(doc, nullptr) << name << ": " << error;
  return doc;
}

// Reads the products the way the catalogue reader does.
Catalogue& Shop() {
  static Catalogue* shop = [] {
    auto* c = new Catalogue;
    c->productsDoc = ReadDoc("products_new.json");
    c->categoriesDoc = ReadDoc("categories_new.json");
    c->brandsDoc = ReadDoc("brands_new.json");
    c->completesDoc = ReadDoc("completes.json");
    if (!c->productsDoc) return c;
    for (const engine::JsonNode& e : c->productsDoc->root()["products"].Elements()) {
      Product p{};
      p.id = e.GetInt("id");
      p.name = e.GetString("name");
      p.weight = e.GetFloat("weight");
      p.category = e.GetInt("category");
      p.brandId = e["brand"].GetInt("id");
      p.brandName = e["brand"].GetString("name");
      p.colourText = e["fields"].GetString(p.category == kWheels ? "Core Colour" : "Colour");
      p.compAlg = Lower(e["fields"].GetString("Compatibility Algorithm"));
      p.colours = Colours(p.colourText);
      p.sku = e.GetString("sku");
      p.inventory = e.GetInt("inventory_level");
      p.isCompatible = e.GetBool("is_compatible");
      p.archived = e.GetBool("archived");
      for (const engine::JsonNode& o : e["options"].Elements()) {
        std::vector<Value> values;
        bool marked = false;
        for (const engine::JsonNode& v : o["values"].Elements()) {
          Value val;
          val.id = v.GetInt("id");
          val.name = v.GetString("name");
          val.sku = v.GetString("sku");
          val.inventory = v.GetInt("inventory_level");
          if (v["price"].ToJson().size() > 10) {
            val.hasPrice = true;
            val.priceCode = v["price"].GetString("currency_code");
          }
          if (v["prices"].ToJson().size() > 10) {
            for (const engine::JsonNode& pr : v["prices"].Elements()) {
              val.prices.emplace_back(pr.GetString("currency_code"), pr.GetFloat("amount"));
            }
          }
          marked |= val.sku.size() > 5;
          values.push_back(val);
        }
        if (marked) {
          ++p.sellableOptions;
          p.sellable = values;
        }
      }
      p.hasModelKey = e.Has("model");
      p.model = e.GetString("model");
      p.hasModel = p.hasModelKey && p.model != "fake" && !p.model.empty();
      c->products.push_back(p);
    }
    for (auto& p : c->products) c->byId[p.id] = &p;
    return c;
  }();
  return *shop;
}

std::vector<const Product*> OfCategory(int category) {
  std::vector<const Product*> out;
  for (const auto& p : Shop().products) {
    if (p.category == category) out.push_back(&p);
  }
  return out;
}

TEST(CatalogueDocuments, CategoriesAreThoseOfThePartTypesWithDecksFirst) {
  ASSERT_NE(Shop().categoriesDoc, nullptr);
  std::map<int, int> order;
  for (const auto& c : Shop().categoriesDoc->root()["categories"].Elements()) {
    EXPECT_FALSE(c.GetString("name").empty());
    EXPECT_TRUE(order.emplace(c.GetInt("id"), c.GetInt("order")).second) << c.GetInt("id");
  }
  for (int id : {22, 23, 42, 43, 44, 45, 47, 48, 49, 19}) EXPECT_TRUE(order.count(id)) << id;
  for (const auto& [id, o] : order) {
    if (id != 22) {
      EXPECT_GT(o, order[22]) << "category " << id << " is listed before decks";
    }
  }
}

TEST(CatalogueDocuments, EveryCategoryHasAShopfulOfProducts) {
  ASSERT_FALSE(Shop().products.empty());
  for (int id : {22, 23, 42, 43, 45, 47, 48, 49}) {
    auto n = OfCategory(id).size();
    EXPECT_GE(n, 6u) << id;
    EXPECT_LE(n, 25u) << id;
  }
  EXPECT_GE(OfCategory(44).size(), 2u);
  EXPECT_LE(OfCategory(44).size(), 4u);
  EXPECT_GE(OfCategory(kComplete).size(), 8u);
  EXPECT_LE(OfCategory(kComplete).size(), 12u);
}

TEST(CatalogueDocuments, ProductsReadCleanlyUnderTheReaderRules) {
  std::set<int> ids;
  std::set<int> brandIds;
  std::map<int, std::string> brandNames;
  for (const auto& b : Shop().brandsDoc->root()["brands"].Elements()) {
    EXPECT_TRUE(brandIds.insert(b.GetInt("id")).second);
    brandNames[b.GetInt("id")] = b.GetString("name");
  }
  EXPECT_GE(brandIds.size(), 8u);

  // Weights in kilograms, in the ranges of the trade, per category.
  const std::map<int, std::pair<float, float>> weights = {
      {22, {1.2f, 2.2f}},   {23, {0.35f, 0.55f}}, {42, {0.35f, 0.8f}},  {43, {1.0f, 1.8f}},
      {45, {0.1f, 0.35f}},  {44, {0.05f, 0.3f}},  {47, {0.05f, 0.12f}}, {48, {0.1f, 0.2f}},
      {49, {0.03f, 0.06f}}, {19, {3.0f, 5.0f}}};
  for (const auto& p : Shop().products) {
    SCOPED_TRACE(p.name);
    EXPECT_GT(p.id, 0);
    EXPECT_TRUE(ids.insert(p.id).second);
    EXPECT_FALSE(p.name.empty());
    EXPECT_TRUE(p.isCompatible);
    EXPECT_TRUE(brandIds.count(p.brandId));
    EXPECT_EQ(p.brandName, brandNames[p.brandId]);
    ASSERT_TRUE(weights.count(p.category));
    EXPECT_GE(p.weight, weights.at(p.category).first);
    EXPECT_LE(p.weight, weights.at(p.category).second);
    EXPECT_FALSE(p.compAlg.empty());
    EXPECT_LE(p.sellableOptions, 1) << "the last marked option would win";

    // The colour text is exactly the bracketed list the reader splits.
    if (!p.colourText.empty()) {
      std::string rebuilt = "[ ";
      for (size_t i = 0; i < p.colours.size(); ++i) {
        rebuilt += (i ? ", \"" : "\"") + p.colours[i] + "\"";
      }
      EXPECT_EQ(p.colourText, rebuilt + " ]");
      for (const auto& c : p.colours) EXPECT_FALSE(c.empty());
    }
    if (p.category == kWheels) {
      EXPECT_FALSE(p.colours.empty()) << "wheels need Core Colour";
    }
  }
}

TEST(CatalogueDocuments, SellableVariantsCarryTheirPriceInSixCurrencies) {
  size_t withVariants = 0;
  int zeroStockVariants = 0;
  for (const auto& p : Shop().products) {
    if (p.sellable.empty()) continue;
    ++withVariants;
    SCOPED_TRACE(p.name);
    for (const Value& v : p.sellable) {
      if (v.sku.size() <= 5) continue;
      EXPECT_TRUE(v.hasPrice) << v.sku;
      EXPECT_EQ(v.priceCode, "AUD") << v.sku;
      std::vector<std::string> codes;
      for (const auto& [code, amount] : v.prices) {
        codes.push_back(code);
        EXPECT_GT(amount, 0.0f) << v.sku << " " << code;
      }
      std::sort(codes.begin(), codes.end());
      EXPECT_EQ(codes, (std::vector<std::string>{"AUD", "CAD", "EUR", "GBP", "NZD", "USD"}))
          << v.sku;
      if (v.inventory <= 0) ++zeroStockVariants;
    }
  }
  // About a third of the products come in variants; some variants are sold out.
  double share = double(withVariants) / double(Shop().products.size());
  EXPECT_GT(share, 0.25);
  EXPECT_LT(share, 0.45);
  EXPECT_GT(zeroStockVariants, 0);
}

TEST(CatalogueDocuments, ClassesCoverEveryRuleAndSomeThatFitEverything) {
  std::set<std::string> classes;
  for (const auto& p : Shop().products) classes.insert(p.compAlg);
  for (const std::string& c : scooter::content::CompatibilityRules::RuleClasses()) {
    EXPECT_TRUE(classes.count(c)) << c;
  }
  for (const char* c : {"deck 1", "fork 5", "wheels 1", "bar 1", "clamp 5", "grips 1"}) {
    EXPECT_TRUE(classes.count(c)) << c;
  }
}

TEST(CatalogueDocuments, StockArchiveAndModelCasesArePresent) {
  int outOfStock = 0, archived = 0, fake = 0, noModel = 0;
  std::set<std::string> models;
  for (const auto& p : Shop().products) {
    outOfStock += p.category != kComplete && p.inventory <= 0;
    archived += p.archived;
    fake += p.hasModelKey && p.model == "fake";
    noModel += !p.hasModelKey && p.category != kComplete;
    if (!p.hasModel) continue;
    // Bundle names: lower case, safe in a path, one product each.
    EXPECT_TRUE(models.insert(p.model).second) << p.model;
    EXPECT_TRUE(std::all_of(p.model.begin(), p.model.end(), [](char c) {
      return (c >= 'a' && c <= 'z') || isdigit(c) || c == '_';
    })) << p.model;
  }
  EXPECT_GE(outOfStock, 3);
  EXPECT_GE(archived, 3);
  EXPECT_GE(fake, 2);
  EXPECT_GE(noModel, 2);
}

TEST(CatalogueDocuments, CompleteScootersAreMadeOfCatalogueParts) {
  ASSERT_NE(Shop().completesDoc, nullptr);
  std::set<int> listed;
  for (const auto& c : Shop().completesDoc->root()["completes"].Elements()) {
    SCOPED_TRACE(c.GetString("name"));
    int bcid = c.GetInt("bcid");
    ASSERT_TRUE(Shop().byId.count(bcid));
    const Product& complete = *Shop().byId[bcid];
    EXPECT_EQ(complete.category, kComplete);
    EXPECT_EQ(complete.name, c.GetString("name"));
    EXPECT_EQ(c.GetBool("archived"), complete.archived);
    listed.insert(bcid);

    std::set<int> categories;
    std::vector<std::string> classes;
    float weight = 0;
    for (const auto& part : c["parts"].Elements()) {
      int id = part.GetInt("bcid");
      ASSERT_TRUE(Shop().byId.count(id)) << id;
      const Product& p = *Shop().byId[id];
      EXPECT_TRUE(categories.insert(p.category).second) << id;
      EXPECT_EQ(part.GetString("name"), p.name);
      EXPECT_EQ(part.GetString("model_path"), p.model);
      EXPECT_EQ(part.GetBool("modelled"), p.hasModel);
      std::string sku = part.GetString("sku");
      if (sku != "null") {
        bool known = std::any_of(p.sellable.begin(), p.sellable.end(),
                                 [&](const Value& v) { return v.sku == sku; });
        EXPECT_TRUE(known) << id << " " << sku;
      }
      classes.push_back(p.compAlg);
      weight += p.weight;
    }
    EXPECT_EQ(categories, (std::set<int>{22, 23, 42, 43, 45, 47, 48, 49}));
    EXPECT_TRUE(scooter::content::CompatibilityRules::Conflicts(classes).empty());
    EXPECT_NEAR(complete.weight, weight, 0.01f);
  }
  EXPECT_EQ(listed.size(), OfCategory(kComplete).size()) << "every complete has its parts list";
}

}  // namespace
