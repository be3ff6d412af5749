// The part picker on the configurator's Parts page: building it (GanerateCategories up to the
// first frame drawn on the GPU, read back) for the shop's catalogue and for a generated one of
// 5 000 products, and the frame cost of scrolling a category of 1 000 cards beside one of 20.
// Product pictures are left out ("null"): the picture cache fetches them one at a time after
// the picker is up, which is not part of building it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assembly/ProductsManager.h"
#include "assets/AssetTypes.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Window.h"
#include "engine/scenefile/Resources.h"
#include "engine/scenefile/SceneLoader.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/GraphicWalker.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/WidgetRenderer.h"
#include "engine/widgets/Widgets.h"
#include "ui/BtnShowCategory.h"
#include "ui/PickerTypes.h"
#include "ui/SharedValueTypes.h"
#include "ui/UIManager.h"

namespace {

using namespace scooter;

engine::Window* GpuWindow() {
  static std::unique_ptr<engine::Window> window = [] {
    engine::WindowOptions o;
    o.headless = true;
    o.width = 1080;
    o.height = 1920;
    return engine::Window::Create(o);
  }();
  return window.get();
}

// A products document of `count` products spread over the nine part categories (or all in
// the decks when `oneCategory`), each with a brand, two colours and three colour variants.
std::string GeneratedProducts(int count, bool oneCategory) {
  static const int categories[] = {22, 23, 42, 43, 45, 44, 47, 48, 49};
  static const char* colours[] = {"Black", "Raw", "Red", "Blue", "Gold", "Teal"};
  std::string doc = "{\"products\": [";
  for (int i = 0; i < count; ++i) {
    const int id = 100000 + i;
    const int category = oneCategory ? 22 : categories[i % 9];
    const std::string sku = "GEN-" + std::to_string(id);
    if (i) doc += ',';
    doc += "{\"id\": " + std::to_string(id) + ", \"name\": \"Generated part " + std::to_string(i) +
           "\", \"model\": \"generated\", \"category\": " + std::to_string(category) +
           ", \"brand\": {\"id\": " + std::to_string(1 + i % 12) +
           "}, \"inventory_level\": 5, \"is_compatible\": true," +
           " \"fields\": {\"Colour\": \"[ \\\"" + colours[i % 6] + "\\\", \\\"" +
           colours[(i + 1) % 6] + "\\\" ]\", \"Compatibility Algorithm\": \"Deck 1\"}," +
           " \"options\": [{\"id\": 1, \"name\": \"Colour\", \"values\": [";
    for (int v = 0; v < 3; ++v)
      doc += std::string(v ? "," : "") + "{\"id\": " + std::to_string(v + 1) + ", \"name\": \"" +
             colours[v] + "\", \"sku\": \"" + sku + "-" + std::to_string(v) +
             "\", \"inventory_level\": 2, \"price\": {\"amount\": 99.95, \"currency_code\": "
             "\"AUD\"}, \"prices\": [{\"amount\": 99.95, \"currency_code\": \"AUD\"}]}";
    doc += "]}]}";
  }
  return doc + "]}";
}

// The Parts page under a canvas with the controllers the picker calls, over a catalogue.
struct PartsPage {
  engine::Scene scene;
  UIManager* ui = nullptr;
  ServerAPI* api = nullptr;
  engine::Node* page = nullptr;

  explicit PartsPage(const std::string& products) {
    static bool registered = [] {
      engine::Log::SetEcho(false);
      engine::RenderTypes::Register();
      engine::RegisterWidgetTypes();
      SharedValueTypes::Register();
      AssetTypes::Register();
      PickerTypes::Register();
      engine::Application::SetDataPath(CONTENT_DIR);
      engine::Input::SetScreenSize(1080, 1920);
      return true;
    }();
    (void)registered;
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    std::string error;
    auto tree =
        engine::SceneLoader::LoadTemplate(CONTENT_DIR "/scenes/screens/PartsPage.json", &error);
    if (!tree) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    page = canvas->AddChild(std::move(tree));
    page->SetActive(true);
    ui = scene.CreateNode("UIManager")->AddComponent<UIManager>();
    api = scene.CreateNode("ServerAPI")->AddComponent<ServerAPI>();
    api->SetEnabled(false);  // no start-up: the catalogue is read here
    scene.CreateNode("ProductsManager")->AddComponent<ProductsManager>();
    ui->categoryBtnsParent = page->Find("CategoryTabs/Viewport/Content");
    ui->categoryPanelsParent = page->Find("CategoryPanels");
    ui->partsPanel = ui->categoryPanelsParent;
    ui->compatibilityUpdateMessage = page->Find("CategoryPanels/Panel_CompatibilityUpdate");
    api->CreateProducts(products);
    api->CreateCategories(*engine::Resources::LoadText("json/categories_new"));
    api->CreateBrands(*engine::Resources::LoadText("json/brands_new"));
    for (auto& p : api->allProducts) p->primary_image = "null";
    scene.Step(1 / 60.0f);
  }
  int Graphics() const {
    std::vector<engine::GraphicEntry> entries;
    engine::GraphicWalker::Collect(entries);
    return static_cast<int>(entries.size());
  }
};

void Frame(engine::Scene& scene, engine::WidgetRenderer& widgets, engine::RenderTarget& target) {
  scene.Step(1 / 60.0f);
  widgets.Draw(&target);
  auto px = target.ReadPixels(engine::RectInt{0, 0, 1, 1});
  benchmark::DoNotOptimize(px.data.data());
}

// GanerateCategories and the first frame that shows the picker.
void BuildPicker(benchmark::State& state, const std::string& products) {
  if (!GpuWindow()) return state.SkipWithError("no headless GL context");
  engine::RenderTarget target(1080, 1920, 0, 1);
  engine::WidgetRenderer widgets;
  int cards = 0, graphics = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<PartsPage>(products);
    state.ResumeTiming();
    page->ui->GanerateCategories();
    Frame(page->scene, widgets, target);
    state.PauseTiming();
    cards = static_cast<int>(page->api->allProducts.size());
    graphics = page->Graphics();
    page.reset();
    state.ResumeTiming();
  }
  state.counters["products"] = cards;
  state.counters["drawnGraphics"] = graphics;
}

void BM_BuildPicker_ShopCatalogue(benchmark::State& state) {
  engine::Application::SetDataPath(CONTENT_DIR);
  BuildPicker(state, *engine::Resources::LoadText("json/products_new"));
}
BENCHMARK(BM_BuildPicker_ShopCatalogue)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BuildPicker_5000Products(benchmark::State& state) {
  BuildPicker(state, GeneratedProducts(5000, false));
}
BENCHMARK(BM_BuildPicker_5000Products)->Unit(benchmark::kMillisecond)->Iterations(3);

// One frame of a fling through the open category's cards (the list moving at 1 500 units a
// second, turning at its ends): the list moves, the frame is laid out, drawn and read back.
void ScrollCategory(benchmark::State& state, int count) {
  if (!GpuWindow()) return state.SkipWithError("no headless GL context");
  PartsPage page(GeneratedProducts(count, true));
  page.ui->GanerateCategories();
  page.ui->CategoryTab(22)->Onclick();
  engine::RenderTarget target(1080, 1920, 0, 1);
  engine::WidgetRenderer widgets;
  Frame(page.scene, widgets, target);
  auto* scroll =
      page.ui->CategoryTab(22)->catPanel->Find("Scroll View")->GetComponent<engine::ScrollRect>();
  float direction = -1;
  for (auto _ : state) {
    const float x = scroll->horizontalNormalizedPosition();
    if (x >= 0.999f) direction = 1;
    if (x <= 0.001f) direction = -1;
    scroll->SetVelocity({1500 * direction, 0});
    Frame(page.scene, widgets, target);
  }
  state.counters["cards"] = count;
  state.counters["drawnGraphics"] = page.Graphics();
  state.counters["quads"] = widgets.lastQuadCount();
}

void BM_ScrollCategory_1000Cards(benchmark::State& state) { ScrollCategory(state, 1000); }
BENCHMARK(BM_ScrollCategory_1000Cards)->Unit(benchmark::kMillisecond);
void BM_ScrollCategory_20Cards(benchmark::State& state) { ScrollCategory(state, 20); }
BENCHMARK(BM_ScrollCategory_20Cards)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
