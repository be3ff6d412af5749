// The local compatibility update: every product's flag from the classes the build rules out.
#include <gtest/gtest.h>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"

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

}  // namespace
}  // namespace scooter
