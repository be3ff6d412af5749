// The price list rebuilt after a pick, with the shop's catalogue and the price list drawer of
// the configurator's scene: the pick, the rows made from the row template, and the end of the
// frame that destroys the old rows.
#include <benchmark/benchmark.h>

#include <string>

#include "assembly/ProductsManager.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/render/RenderTypes.h"
#include "engine/scenefile/Resources.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/widgets/Widgets.h"
#include "ui/PickerTypes.h"
#include "ui/PriceListTypes.h"
#include "ui/SharedValueTypes.h"
#include "ui/UIManager.h"

namespace {

void BM_PriceListAfterPick(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::RenderTypes::Register();
  engine::RegisterWidgetTypes();
  scooter::SharedValueTypes::Register();
  scooter::PickerTypes::Register();
  scooter::PriceListTypes::Register();
  engine::Application::SetDataPath(CONTENT_DIR);

  engine::Scene scene;
  std::string error;
  if (!engine::SceneLoader::LoadScene(CONTENT_DIR "/scenes/screens/PricesDrawer.json", scene,
                                      &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* ui = scene.CreateNode("UIManager")->AddComponent<scooter::UIManager>();
  auto* api = scene.CreateNode("ServerAPI")->AddComponent<scooter::ServerAPI>();
  auto* products = scene.CreateNode("ProductsManager")->AddComponent<scooter::ProductsManager>();
  api->SetEnabled(false);
  ui->priceList = scene.Find("Panel_Prices/Scroll View/Viewport/Content");
  api->CreateProducts(*engine::Resources::LoadText("json/products_new"));
  api->CreateCategories(*engine::Resources::LoadText("json/categories_new"));
  api->BuildCategoryLists();
  scene.Step(1 / 60.0f);
  // A build of eight parts, then the deck swapped back and forth.
  for (int id : {1301, 1401, 1501, 1601, 1701, 1801, 1903}) products->SelectProduct(id);
  const int decks[] = {1201, 1212};
  int i = 0;
  for (auto _ : state) {
    products->SelectProduct(decks[i++ % 2]);
    scene.Step(1 / 60.0f);
  }
  state.counters["rows"] = ui->priceList->childCount() - 2;
}
BENCHMARK(BM_PriceListAfterPick)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
