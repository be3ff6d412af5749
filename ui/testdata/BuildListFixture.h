#pragma once

// The controllers over the test catalogue, read without the start-up, for the tests of the
// build lists, the library and the save dialogs.

#include <memory>
#include <string>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/net/Http.h"
#include "engine/scenefile/Resources.h"
#include "ui/BuildListTypes.h"

namespace scooter::testing {

struct BuildListFixture {
  TestControllers c;

  BuildListFixture() {
    BuildListTypes::Register();
    engine::Input::SetScreenSize(1080, 1920);
    c.api->SetEnabled(false);  // only what the test asks for talks to a server
    c.scene.Step(1.0f / 60);
    c.api->CreateProducts(*engine::Resources::LoadText("json/products_new"));
    c.api->CreateCategories(*engine::Resources::LoadText("json/categories_new"));
    c.api->CreateBrands(*engine::Resources::LoadText("json/brands_new"));
    c.api->BuildCategoryLists();
  }

  // A complete scooter of the catalogue's category 19.
  std::shared_ptr<Product> AddComplete(int id, int brand, int inventory) {
    auto p = std::make_shared<Product>();
    p->id = id;
    p->category = ServerAPI::COMPLETE_SCOOTER_CAT_ID;
    p->brand_id = brand;
    p->inventory_level = inventory;
    p->primary_image = "http://127.0.0.1:1/files/images/products/" + std::to_string(id) + ".jpg";
    c.api->allProducts.push_back(p);
    return p;
  }

  static std::shared_ptr<Configuration> Build(int id, std::string name,
                                              std::vector<int> parts = {}) {
    auto b = std::make_shared<Configuration>();
    b->id = id;
    b->name = std::move(name);
    b->product_ids = std::move(parts);
    b->product_ids_with_sku.assign(b->product_ids.size(), "null");
    b->prices = std::vector<ProductPrice>{{120.5f, "$", "AUD"}, {1234.5f, "$", "USD"}};
    return b;
  }

  template <class Done>
  bool StepUntil(Done done, int frames = 3000) {
    for (int i = 0; i < frames && !done(); ++i) {
      c.scene.Step(1.0f / 60);
      engine::Http::WaitForActivity(2);
    }
    return done();
  }
};

}  // namespace scooter::testing
