// The server's build lists: reading a list answer of 10 000 builds into records, and showing
// the first screen of a list of 10 000 builds (a row that makes only the entries in view,
// against one that makes every entry at once).
#include <benchmark/benchmark.h>

#include <string>

#include "assets/LoadImage.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/BuildListRow.h"
#include "ui/UIManager.h"

namespace {

// Times two stages of a build list: parsing the answer text into records, and turning records into
// entries on screen. The benchmarks share one generated answer, made on first use. The screen
// benchmarks parse it once into list_configs_own before the timed loop, then time
// GenerateConfigurationList2 together with one scene step. Both run the same ShowFirstScreen, and
// what differs in the scene is whether the content node carries a BuildListRow.
constexpr int kBuilds = 10000;
const char* kCurrencies[][2] = {{"AUD", "$"},       {"USD", "$"}, {"EUR", "\\u20ac"},
                                {"GBP", "\\u00a3"}, {"NZD", "$"}, {"CAD", "$"}};

// An answer shaped like the reference server's: eight parts per build, six prices.
const std::string& ListAnswer() {
  // The lambda runs once, on the first call, and later calls return the same string. Callers fetch
  // it before their timed loop so that generating the text is not measured.
  static const std::string answer = [] {
    std::string a = "{\"configurations\":[";
    for (int b = 1; b <= kBuilds; ++b) {
      if (b > 1) a += ",";
      // Amounts run from 100.85 to 999.85: build 1 gets 101.85, build 899 gets 999.85 and build
      // 900 wraps to 100.85.
      std::string amount = std::to_string(100 + b % 900) + ".85";
      auto price = [&](int i) {
        return std::string("{\"amount\":") + amount + ",\"currency_token\":\"" + kCurrencies[i][1] +
               "\",\"currency_code\":\"" + kCurrencies[i][0] + "\"}";
      };
      a += "{\"id\":" + std::to_string(b) + ",\"name\":\"Build number " + std::to_string(b) +
           "\",\"price\":" + price(0) + ",\"prices\":[";
      for (int i = 0; i < 6; ++i) a += (i ? "," : "") + price(i);
      std::string ids, skus;
      for (int p = 0; p < 8; ++p) {
        // Each of the eight slots has its own hundred and varies by less than 20 within it, so the
        // ids in one build never repeat. Build 1 gets 1201 in slot 0 and 1908 in slot 7; build 20
        // gets 1200 in slot 0.
        std::string id = std::to_string(1200 + p * 100 + (b + p) % 20);
        ids += (p ? "," : "") + id;
        // Slots 0, 3 and 6 get a real SKU, such as SKU-1201-BLK for build 1; the other five carry
        // the word null inside quotes, which is a JSON string and not a JSON null.
        skus += std::string(p ? "," : "") + "{\"id\":" + id + ",\"sku\":\"" +
                (p % 3 ? "null" : "SKU-" + id + "-BLK") + "\"}";
      }
      a += "],\"product_ids\":[" + ids + "],\"product_ids_with_sku\":[" + skus + "]}";
    }
    return a + "]}";
  }();
  return answer;
}

void BM_ReadListAnswer(benchmark::State& state) {
  engine::Log::SetEcho(false);
  scooter::ServerAPI api;
  const std::string& answer = ListAnswer();
  for (auto _ : state) {
    api.ProcessCustomProductListData(api.list_configs_public, answer, {});
    benchmark::DoNotOptimize(api.list_configs_public.data());
  }
  // The same list is the target in every iteration, so an exact count also catches a read that
  // adds to the old records instead of replacing them: two iterations would then leave 20 000.
  if (api.list_configs_public.size() != kBuilds) state.SkipWithError("builds were not all read");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer.size()));
  state.counters["builds"] = kBuilds;
}
BENCHMARK(BM_ReadListAnswer)->Unit(benchmark::kMillisecond);

// The own-builds row of the Builds page at the reference size: a 1000 wide view of entries
// 300 wide, each with a picture, a name and a price.
struct BuildsRow {
  engine::Scene scene;
  scooter::UIManager* ui = nullptr;
  scooter::ServerAPI* api = nullptr;
  engine::Node* content = nullptr;

  explicit BuildsRow(bool onlyInView) {
    engine::Input::SetScreenSize(1080, 1920);
    ui = scene.CreateNode("UIManager")->AddComponent<scooter::UIManager>();
    api = scene.CreateNode("ServerAPI")->AddComponent<scooter::ServerAPI>();
    // Disabled before the first step, since the benchmark calls its parsing method directly and
    // needs no frame work from it.
    api->SetEnabled(false);
    engine::Node* canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* view = Widget("Scroll", canvas, {1000, 400}, {0.5f, 0.5f});
    auto* scroll = view->node()->AddComponent<engine::ScrollRect>();
    auto* rect = Widget("Content", view->node(), {1000, 400}, {0, 0.5f});
    rect->SetPivot({0, 0.5f});
    scroll->content = rect;
    content = rect->node();
    // The one child that content starts with. ShowFirstScreen subtracts it when it counts the
    // entries made, so another fixed child here would make that count wrong.
    auto* entry = Widget("Entry", content, {300, 360}, {0, 0.5f});
    entry->SetPivot({0, 0.5f});
    entry->SetAnchoredPosition({40, 0});
    auto* button = entry->node()->AddComponent<scooter::BtnLoadConfuration>();
    button->nameText = Widget("Txt_Name", entry->node(), {280, 60}, {0.5f, 0})
                           ->node()
                           ->AddComponent<engine::Text>();
    button->priceText = Widget("Txt_Price", entry->node(), {280, 50}, {0.5f, 0})
                            ->node()
                            ->AddComponent<engine::Text>();
    auto* picture = Widget("Img_Build", entry->node(), {280, 240}, {0.5f, 1});
    auto* loader = picture->node()->AddComponent<scooter::LoadImage>();
    loader->image = picture->node()->AddComponent<engine::Image>();
    // The loader is switched off to keep picture loading out of the timed frame; the image widget
    // itself stays in the entry.
    loader->SetEnabled(false);
    if (onlyInView) content->AddComponent<scooter::BuildListRow>();
    // One frame before timing, so the first-frame work of this fixture is not charged to the list.
    scene.Step(1.0f / 60);
  }
  static engine::RectTransform* Widget(const char* name, engine::Node* parent, engine::Vector2 size,
                                       engine::Vector2 anchor) {
    auto* rt = parent->CreateChild(name)->AddComponent<engine::RectTransform>();
    // Both anchors sit on the same point, so the size delta is the widget's full size and does not
    // depend on the parent's.
    rt->SetAnchorMin(anchor);
    rt->SetAnchorMax(anchor);
    rt->SetSizeDelta(size);
    return rt;
  }
};

void ShowFirstScreen(benchmark::State& state, bool onlyInView) {
  engine::Log::SetEcho(false);
  BuildsRow row(onlyInView);
  row.api->ProcessCustomProductListData(row.api->list_configs_own, ListAnswer(), {});
  for (auto _ : state) {
    // The content node is kept between iterations, so from the second one on the call starts with
    // the entries of the previous list still there.
    row.ui->GenerateConfigurationList2(row.content, row.api->list_configs_own);
    row.scene.Step(1.0f / 60);  // the first frame: layout, the entries' start
  }
  state.counters["entries_made"] = static_cast<double>(row.content->childCount() - 1);
}

void BM_FirstScreenOfListOnlyEntriesInView(benchmark::State& state) {
  ShowFirstScreen(state, true);
}
void BM_FirstScreenOfListEveryEntry(benchmark::State& state) { ShowFirstScreen(state, false); }
BENCHMARK(BM_FirstScreenOfListOnlyEntriesInView)->Unit(benchmark::kMicrosecond);
// Fixed at one iteration, so the full list is made once, on a fresh row. This result is in
// milliseconds and the one above in microseconds: 1 ms here compares with 1000 there.
BENCHMARK(BM_FirstScreenOfListEveryEntry)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
