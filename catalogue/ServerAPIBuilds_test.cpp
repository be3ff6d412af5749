// Reading the server's build lists, the library and its staff picks.
#include <gtest/gtest.h>

#include "catalogue/ServerAPI.h"

namespace scooter {
namespace {

std::string Answer(const std::string& builds) { return "{\"configurations\": [" + builds + "]}"; }

struct ListReadingTest : ::testing::Test {
  ServerAPI api;  // outside a scene: the readers need no frame loop
  ServerAPI::BuildList list;
  int callbacks = 0;
  void Read(const std::string& answer) {
    api.ProcessCustomProductListData(list, answer, [this] { ++callbacks; });
  }
};

TEST_F(ListReadingTest, EachMemberIsReadAsTheListFormatSays) {
  Read(Answer(R"({"id": 7, "bc_id": 19001, "name": "Night ride", "archived": true,
      "price": {"amount": "412.5", "currency_token": "$", "currency_code": "AUD"},
      "prices": [{"amount": 412.5, "currency_code": "AUD"}, {"amount": 280, "currency_code": "USD"}],
      "product_ids": [12, 34],
      "product_ids_with_sku": [{"id": 12, "sku": "DK-BLK-01"}, {"id": 34, "sku": "null"}]})"));
  ASSERT_EQ(list.size(), 1u);
  const Configuration& c = *list[0];
  EXPECT_EQ(c.id, 7);
  EXPECT_EQ(c.name, "Night ride");
  EXPECT_EQ(c.bc_id, -1);    // library answers only
  EXPECT_FALSE(c.archived);  // library answers only
  EXPECT_FALSE(c.staff_pick);
  ASSERT_TRUE(c.price);
  EXPECT_FLOAT_EQ(c.price->amount, 412.5f);
  EXPECT_EQ(c.price->currency_token, "$");
  EXPECT_EQ(c.price->currency_code, "AUD");
  ASSERT_TRUE(c.prices);
  ASSERT_EQ(c.prices->size(), 2u);
  EXPECT_FLOAT_EQ(c.GetPriceInCustomCurrency("USD"), 280);
  EXPECT_EQ(c.product_ids, (std::vector<int>{12, 34}));
  EXPECT_EQ(c.product_ids_with_sku, (std::vector<std::string>{"DK-BLK-01", "null"}));
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ListReadingTest, UnusualEntries) {
  struct Case {
    const char* what;
    const char* build;
    bool kept;
    std::vector<int> ids;
  };
  // A "product_ids" piece that is not a decimal integer leaves the whole build out: its
  // part list cannot be trusted, and a build loaded without one of its parts would look
  // like a different build.
  const Case cases[] = {
      {"empty array", R"({"id": 1, "product_ids": []})", true, {}},
      {"absent", R"({"id": 1})", true, {}},
      {"numbers as text", R"({"id": 1, "product_ids": ["12", "34"]})", true, {12, 34}},
      {"negative", R"({"id": 1, "product_ids": [-3]})", true, {-3}},
      {"word", R"({"id": 1, "product_ids": [12, "deck"]})", false, {}},
      {"fraction", R"({"id": 1, "product_ids": [12.5]})", false, {}},
      {"null piece", R"({"id": 1, "product_ids": [12, null]})", false, {}},
      {"empty piece", R"({"id": 1, "product_ids": [12, ""]})", false, {}},
      {"too large", R"({"id": 1, "product_ids": [99999999999]})", false, {}},
      {"object", R"({"id": 1, "product_ids": {"a": 1}})", false, {}},
  };
  for (const Case& c : cases) {
    Read(Answer(std::string(c.build) + R"(, {"id": 2, "product_ids": [5]})"));
    ASSERT_EQ(list.size(), c.kept ? 2u : 1u) << c.what;
    EXPECT_EQ(list.back()->id, 2) << c.what;  // the builds after it are still read
    if (c.kept) {
      EXPECT_EQ(list[0]->product_ids, c.ids) << c.what;
    }
  }
}

TEST_F(ListReadingTest, MissingPricesAndSkus) {
  Read(Answer(R"({"id": 3, "product_ids": [5, 6], "prices": "none",
                  "product_ids_with_sku": [{"id": 5}, {"id": 6, "sku": "W-RED-110"}]},
                 {"id": 4, "price": {"currency_code": "EUR"}})"));
  ASSERT_EQ(list.size(), 2u);
  ASSERT_TRUE(list[0]->price);  // always created
  EXPECT_EQ(list[0]->price->amount, 0);
  EXPECT_EQ(list[0]->price->currency_code, "");
  EXPECT_FALSE(list[0]->prices);  // unreadable
  EXPECT_EQ(list[0]->GetPriceInCustomCurrency("AUD"), 0);
  EXPECT_EQ(list[0]->product_ids_with_sku, (std::vector<std::string>{"", "W-RED-110"}));
  EXPECT_EQ(list[1]->price->currency_code, "EUR");
  EXPECT_FALSE(list[1]->prices);
}

TEST_F(ListReadingTest, AnUnreadableAnswerReplacesTheListWithAnEmptyOne) {
  for (const char* answer : {"not json", "{\"status\": \"error\"}", "[]", ""}) {
    Read(Answer(R"({"id": 1})"));
    auto before = list;
    Read(answer);
    EXPECT_TRUE(list.empty()) << answer;
    EXPECT_EQ(before.size(), 1u);  // a new list: the old one is untouched
  }
  EXPECT_EQ(callbacks, 8);
}

struct LibraryTest : ::testing::Test {
  ServerAPI api;
  void SetUp() override {
    api.CreateProducts(R"({"products": [
        {"id": 901, "category": 19, "inventory_level": 5},
        {"id": 902, "category": 19, "inventory_level": 0},
        {"id": 903, "category": 19, "inventory_level": 3, "archived": true}]})");
  }
  std::string Build(int bcId, bool archived) {
    return "{\"id\": " + std::to_string(bcId) + ", \"bc_id\": " + std::to_string(bcId) +
           ", \"archived\": " + (archived ? "true" : "false") + ", \"product_ids\": [1, 2]}";
  }
};

TEST_F(LibraryTest, ArchivedFromTheAnswerOrFromTheCatalogueProduct) {
  struct Case {
    int bcId;
    bool answerSays;
    bool archived;
  };
  const Case cases[] = {
      {901, false, false},  // in stock
      {901, true, true},    // the answer decides when the product is fine
      {902, false, true},   // out of stock
      {903, false, true},   // archived product
      {904, false, false},  // no such product: the answer's value
      {904, true, true},
  };
  std::string builds;
  for (const Case& c : cases) builds += (builds.empty() ? "" : ", ") + Build(c.bcId, c.answerSays);
  api.ReadLibrary(Answer(builds));
  ASSERT_EQ(api.list_configs_library.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Configuration& c = *api.list_configs_library[i];
    EXPECT_EQ(c.bc_id, cases[i].bcId);
    EXPECT_EQ(c.archived, cases[i].archived) << i;
    EXPECT_FALSE(c.staff_pick);
    EXPECT_EQ(c.product_ids, (std::vector<int>{1, 2}));
  }
}

TEST_F(LibraryTest, SixStaffPicksAmongTheBuildsInStock) {
  auto library = [&](int inStock, int archived) {
    api.list_configs_library.clear();
    for (int i = 0; i < inStock + archived; ++i) {
      auto c = std::make_shared<Configuration>();
      c->id = 100 + i;
      c->archived = i >= inStock;
      api.list_configs_library.push_back(c);
    }
    api.Make6StaffPicks();
    std::vector<int> picked;
    for (auto& c : api.list_configs_library) {
      if (c->staff_pick) {
        EXPECT_FALSE(c->archived);
        picked.push_back(c->id - 100);
      }
    }
    return picked;
  };
  EXPECT_EQ(library(4, 3).size(), 4u);
  EXPECT_EQ(library(6, 0).size(), 6u);
  EXPECT_EQ(library(0, 2).size(), 0u);

  // Ten in stock: six each time, every build about equally often (6 in 10).
  const int runs = 2000;
  int counts[10] = {};
  for (int run = 0; run < runs; ++run) {
    auto picked = library(10, 2);
    ASSERT_EQ(picked.size(), 6u);
    for (int i : picked) ++counts[i];
  }
  for (int count : counts) {
    EXPECT_GT(count, runs * 6 / 10 - 150);
    EXPECT_LT(count, runs * 6 / 10 + 150);
  }
}

TEST_F(LibraryTest, BuildsSharingAnIdArePickedTogether) {
  for (int id : {1, 1, 2}) {
    auto c = std::make_shared<Configuration>();
    c->id = id;
    api.list_configs_library.push_back(c);
  }
  api.Make6StaffPicks();
  for (auto& c : api.list_configs_library) EXPECT_TRUE(c->staff_pick);
}

TEST(SavedNames, ExactCaseSensitiveNamesAndTheFirstId) {
  ServerAPI api;
  for (auto [id, name] : {std::pair{5, "Night ride"}, {6, "night ride"}, {7, "Night ride"}}) {
    auto c = std::make_shared<Configuration>();
    c->id = id;
    c->name = name;
    api.list_configs_own.push_back(c);
  }
  EXPECT_TRUE(api.CheckIfSavedConfigurationExists("Night ride"));
  EXPECT_FALSE(api.CheckIfSavedConfigurationExists("NIGHT RIDE"));
  EXPECT_FALSE(api.CheckIfSavedConfigurationExists("Night ride "));
  EXPECT_EQ(api.GetSavedConfigurationId("Night ride"), 5);
  EXPECT_EQ(api.GetSavedConfigurationId("night ride"), 6);
  EXPECT_EQ(api.GetSavedConfigurationId("Day ride"), -1);
}

}  // namespace
}  // namespace scooter
