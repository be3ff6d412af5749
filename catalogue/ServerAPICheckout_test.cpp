// The cart and build-picture addresses, byte for byte.
#include <gtest/gtest.h>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/device/UrlOpener.h"

namespace scooter {
namespace {

// Checks the addresses ServerAPI builds for the shop's cart and for a build's picture. Tests
// select parts, start a checkout and read the result in two places: a handler in place of the real
// opener collects the encoded address, and the log holds the same JSON unencoded. The cart writes
// ids as text and reduces the JSON to ASCII, while the picture address writes ids as numbers and
// keeps UTF-8. Of these products only number 1 has options.
const char* kProducts = R"({"products": [
  {"id": 1, "name": "Deck", "category": 22, "inventory_level": 3, "options": [
    {"id": 1, "name": "Colour", "values": [{"id": 10, "name": "Red", "sku": "DK-RED"}]}]},
  {"id": 11, "name": "Fork", "category": 23, "inventory_level": 3},
  {"id": 31, "name": "Clamp", "category": 45, "inventory_level": 3},
  {"id": 61, "name": "Grips", "category": 48, "inventory_level": 3},
  {"id": 90, "name": "Complete", "category": 19, "inventory_level": 1}
]})";
const char* kCategories = R"({"categories": [
  {"id": 22, "order": 1}, {"id": 23, "order": 2}, {"id": 45, "order": 4}, {"id": 48, "order": 7}]})";

struct CheckoutTest : ::testing::Test {
  testing::TestControllers t;
  engine::LogCapture log;
  std::vector<std::string> opened;

  void SetUp() override {
    t.api->CreateProducts(kProducts);
    t.api->CreateCategories(kCategories);
    t.api->BuildCategoryLists();
    // Static, so it is shared by every ServerAPI and keeps this value after the test.
    ServerAPI::siteTestUrl = "https://shop.example";
    t.api->serverUrl = "https://cfg.example";
    engine::UrlOpener::SetHandler([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  // The handler holds a pointer to this fixture, so it has to go before the fixture does.
  void TearDown() override { engine::UrlOpener::SetHandler({}); }
  void Select(std::initializer_list<int> ids) {
    for (int id : ids) ASSERT_TRUE(t.products->SelectProduct(id)) << id;
  }
  // Empties the record, so each checkout in a test is checked for exactly one opening. A missing
  // address gives an empty string instead of a read from an empty list.
  std::string OnlyOpened() {
    EXPECT_EQ(opened.size(), 1u);
    std::string url = opened.empty() ? "" : opened.back();
    opened.clear();
    return url;
  }
};

TEST_F(CheckoutTest, ACartOfAVariantAndAPartWithoutOne) {
  // Picked as 11 and then 1, yet the cart starts with 1: the order is that of the selection, not
  // of the picking.
  Select({11, 1});
  t.api->CheckoutWithComplete(false);
  const std::string json = R"({"parts":[ {"id":"1", "sku":"DK-RED"}, {"id":"11", "sku":"null"} ]})";
  EXPECT_EQ(OnlyOpened(),
            "https://shop.example/configurator-cart/?data="
            "eyJwYXJ0cyI6WyB7ImlkIjoiMSIsICJza3UiOiJESy1SRUQifSwgeyJpZCI6IjExIiwgInNrdSI6Im51bGwifS"
            "BdfQ==");
  EXPECT_TRUE(log.Contains("https://shop.example/configurator-cart/?data=" + json));
  EXPECT_TRUE(log.ContainsPart("\"event\":\"begin_checkout\""));

  // Checkout() writes the same list for a build without a complete scooter, with no event.
  log.Clear();
  t.api->Checkout();
  EXPECT_EQ(OnlyOpened(),
            "https://shop.example/configurator-cart/?data="
            "eyJwYXJ0cyI6WyB7ImlkIjoiMSIsICJza3UiOiJESy1SRUQifSwgeyJpZCI6IjExIiwgInNrdSI6Im51bGwifS"
            "BdfQ==");
  EXPECT_FALSE(log.ContainsPart("begin_checkout"));
}

TEST_F(CheckoutTest, EscapedAndNonAsciiSkusAndBase64LeftUnescapedInTheAddress) {
  Select({61});
  // The é is two bytes in UTF-8 but becomes a single "?" in the cart's ASCII text. The variant is
  // set on the catalogue's product, which the selection shares.
  t.api->GetProduct(61)->selOptionValue =
      std::make_shared<ProductOptionValue>(5, "Odd", "GR\"\xC3\xA9\\>~");
  auto complete = std::make_shared<Configuration>();
  complete->bc_id = 90;
  t.products->completeScooter = complete;
  t.api->CheckoutWithComplete(true);
  // {"parts":[ {"id":"90", "sku":"null"}, {"id":"61", "sku":"GR\"?\\>~"} ]}: the "+" stays.
  EXPECT_EQ(OnlyOpened(),
            "https://shop.example/configurator-cart/?data="
            "eyJwYXJ0cyI6WyB7ImlkIjoiOTAiLCAic2t1IjoibnVsbCJ9LCB7ImlkIjoiNjEiLCAic2t1IjoiR1JcIj9cXD"
            "5+In0gXX0=");
}

TEST_F(CheckoutTest, TheCompleteScootersOwnPartsNeverGoInOneByOne) {
  Select({1, 11, 31, 61});
  auto complete = std::make_shared<Configuration>();
  complete->bc_id = 90;
  // Parts 1 and 11 come with the complete scooter, so both cases leave them out; the flag only
  // decides whether entry 90 stands in for them.
  complete->product_ids = {1, 11};
  t.products->completeScooter = complete;
  struct Case {
    bool includeComplete;
    std::string json;
  } cases[] = {
      {true,
       R"({"parts":[ {"id":"90", "sku":"null"}, {"id":"31", "sku":"null"}, {"id":"61", "sku":"null"} ]})"},
      {false, R"({"parts":[ {"id":"31", "sku":"null"}, {"id":"61", "sku":"null"} ]})"},
  };
  for (auto& c : cases) {
    log.Clear();
    t.api->CheckoutWithComplete(c.includeComplete);
    EXPECT_EQ(log.Count("https://shop.example/configurator-cart/?data=" + c.json), 1)
        << c.includeComplete;
    // Called for its check and to empty the record before the next case.
    OnlyOpened();
  }
  // Checkout() knows no complete scooter: every selected product, in order.
  log.Clear();
  t.api->Checkout();
  EXPECT_EQ(
      log.Count(
          R"(https://shop.example/configurator-cart/?data={"parts":[ {"id":"1", "sku":"DK-RED"}, {"id":"11", "sku":"null"}, )"
          R"({"id":"31", "sku":"null"}, {"id":"61", "sku":"null"} ]})"),
      1);
}

TEST_F(CheckoutTest, BuildPictureAddress) {
  // Parts 5 and 7 are not in the catalogue: the address comes from the build's own lists alone.
  Configuration build;
  build.product_ids = {5, 7};
  build.product_ids_with_sku = {"null", "GR-02"};
  // {"parts":[{"id":5,"sku":null},{"id":7,"sku":"GR-02"}],"angle":0}
  EXPECT_EQ(
      t.api->GetConfigurationImageUrl(build),
      "https://cfg.example/image.php?data="
      "eyJwYXJ0cyI6W3siaWQiOjUsInNrdSI6bnVsbH0seyJpZCI6Nywic2t1IjoiR1ItMDIifV0sImFuZ2xlIjowfQ==");
  // UTF-8, escaped: {"parts":[{"id":5,"sku":null},{"id":61,"sku":"GR\"é\\>~"}],"angle":0}
  build.product_ids = {5, 61};
  // Here the é keeps its two bytes, unlike in the cart.
  build.product_ids_with_sku = {"null", "GR\"\xC3\xA9\\>~"};
  EXPECT_EQ(t.api->GetConfigurationImageUrl(build),
            "https://cfg.example/image.php?data="
            "eyJwYXJ0cyI6W3siaWQiOjUsInNrdSI6bnVsbH0seyJpZCI6NjEsInNrdSI6IkdSXCLDqVxcPn4ifV0sImFuZ2"
            "xlIjowfQ==");
  // {"parts":[],"angle":0}
  EXPECT_EQ(t.api->GetConfigurationImageUrl(Configuration()),
            "https://cfg.example/image.php?data=eyJwYXJ0cyI6W10sImFuZ2xlIjowfQ==");
}

}  // namespace
}  // namespace scooter
