// The compatibility update: the local one from the classes the build rules out, and the
// server's verdicts (the request, and applying the answer).
#include <gtest/gtest.h>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/net/Http.h"
#include "engine/scenefile/Resources.h"

namespace scooter {
namespace {

TEST(LocalCompatibilityUpdate, FlagsEveryCategoryFromTheRuledOutClassesMatchedExactly) {
  testing::TestControllers t;
  t.api->CreateProducts(R"({"products": [
      {"id": 1, "category": 45, "fields": {"Compatibility Algorithm": "Clamp 1"}},
      {"id": 2, "category": 45, "fields": {"Compatibility Algorithm": "clamp 3"}},
      {"id": 3, "category": 43, "fields": {"Compatibility Algorithm": "Bar 2"}},
      {"id": 4, "category": 43, "fields": {"Compatibility Algorithm": "bar 22"}},
      {"id": 5, "category": 48, "is_compatible": false}]})");
  t.products->incompatibleTypes = std::vector<std::string>{"clamp 1", "bar 2"};
  engine::LogCapture log;

  t.api->UpdateProductsCompatibility2(45);

  // Classes are stored lower-cased, so "Clamp 1" matches; "bar 22" is another class; a
  // product without a class fits.
  const std::vector<bool> expected = {false, true, false, true, true};
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(t.api->allProducts[i]->is_compatible, expected[i]) << "product " << i + 1;
  EXPECT_TRUE(log.Contains("Compatibility Update Ended"));

  // Before the build has ruled anything out, everything fits.
  t.products->incompatibleTypes.reset();
  t.api->UpdateProductsCompatibility2(45);
  for (auto& p : t.api->allProducts) EXPECT_TRUE(p->is_compatible) << p->id;
}

using testing::TestControllers;

struct VerdictsTest : ::testing::Test {
  TestControllers c;
  engine::LogCapture log;
  void SetUp() override {
    c.api->SetEnabled(false);  // only the catalogue, no start-up
    c.scene.Step(1 / 60.0f);
    c.api->CreateProducts(*engine::Resources::LoadText("json/products_new"));
    for (auto& p : c.api->allProducts) p->is_compatible = true;
  }
  std::vector<std::shared_ptr<Product>> Products(std::initializer_list<int> ids) {
    std::vector<std::shared_ptr<Product>> out;
    for (int id : ids) out.push_back(c.api->GetProduct(id));
    return out;
  }
  bool Compatible(int id) { return c.api->GetProduct(id)->is_compatible; }
  void RunToEnd(engine::TaskHandle handle) {
    for (int i = 0; i < 3000 && !handle.Done(); ++i) {
      c.scene.Step(1 / 60.0f);
      engine::Http::WaitForActivity(5);
    }
    ASSERT_TRUE(handle.Done());
  }
};

TEST_F(VerdictsTest, RequestBodyNamesTheProductsAndTheCategoryOnlyWhenGiven) {
  c.ui->UserSettings().currencyCode = "NZD";
  EXPECT_EQ(ServerAPI::CompatibilityRequestBody(Products({101, 202}), 45),
            R"({"command":"get_products", "parameters":{"currency_code":"NZD", "products":[ )"
            R"({"id":"101", "sku":"APX-DECK"}, {"id":"202", "sku":"ENV-FORK"} ], "version":"2", )"
            R"("category":"45"}})");
  EXPECT_EQ(ServerAPI::CompatibilityRequestBody({}, 0),
            R"({"command":"get_products", "parameters":{"currency_code":"NZD", "products":[  ], )"
            R"("version":"2"}})");
}

TEST_F(VerdictsTest, TheReferenceServersVerdictsForOneCategory) {
  testing::ReferenceServer server(std::string(CATALOGUE_TESTDATA) + "/json");
  c.api->serverUrl = server.url();
  // A fork 3 with a bar 3 rules out clamps 1, 2 and 4; the triple clamp (clamp 3) still fits.
  RunToEnd(c.api->RequestCompabilityUpdate(Products({202, 502}), 45));
  EXPECT_FALSE(Compatible(401));
  EXPECT_TRUE(Compatible(402));
  EXPECT_TRUE(Compatible(702));  // wheels 2 clash with fork 3, but only clamps were asked for
  EXPECT_TRUE(log.Contains("Compatibility Update started"));
  EXPECT_EQ(log.Count("Compatibility Update Ended"), 1);  // the category's cards re-read

  // Every category at once.
  RunToEnd(c.api->RequestCompabilityUpdate(Products({202, 502}), 0));
  EXPECT_FALSE(Compatible(702));

  // A failure leaves the flags as they were.
  c.api->serverUrl = "http://127.0.0.1:1";
  RunToEnd(c.api->RequestCompabilityUpdate(Products({101}), 45));
  EXPECT_FALSE(Compatible(401));
  EXPECT_TRUE(log.ContainsPart("Compatibility Update failed: Network error"));
  EXPECT_EQ(log.Count("Compatibility Update Ended"), 3);  // also after a failure
}

TEST_F(VerdictsTest, AnswersNamingUnknownProductsOrNoneAtAll) {
  c.api->UpdateProductsCompability(
      R"({"products": [{"id": "401", "is_compatible": "false"}, {"id": 9999, "is_compatible": false},
                      {"id": 402, "is_compatible": 1}]})");
  EXPECT_FALSE(Compatible(401));
  EXPECT_TRUE(Compatible(402));
  EXPECT_TRUE(Compatible(501));  // not named: unchanged
  EXPECT_TRUE(log.ContainsPart("9999"));

  // No "products": a failed products load, and the loading starts again.
  for (const char* answer : {"", "{}", "<html>", "[1, 2]"}) {
    SCOPED_TRACE(answer);
    log.Clear();
    c.api->UpdateProductsCompability(answer);
    EXPECT_TRUE(log.ContainsPart("\"event\":\"loading_failed_products\""));
    EXPECT_TRUE(log.Contains("Attempting second load!"));
  }
  EXPECT_EQ(c.ui->ShownMessageText(), "Data loading failed\nRetrying...");
}

}  // namespace
}  // namespace scooter
