// The compatibility update over a generated catalogue of up to 100 000 products: the local
// update the part picker runs when a stale category tab opens, and applying the server's
// verdicts for every product. Both should grow linearly with the catalogue.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assembly/ProductsManager.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/json/JsonNode.h"
#include "ui/UIManager.h"

namespace {

const int kCategories[] = {22, 23, 42, 43, 44, 45, 47, 48, 49};
const char* kClasses[] = {"deck 2",  "fork 1",   "fork 3",  "bar 2",  "bar 3",
                          "clamp 2", "wheels 2", "clamp 4", "deck 1", ""};

// The single controllers the update reaches, over `n` generated products.
struct Controllers {
  engine::Scene scene;
  scooter::UIManager* ui;
  scooter::ServerAPI* api;
  scooter::ProductsManager* products;
  std::string answer;  // the server's verdict on every product

  explicit Controllers(int n) {
    engine::Log::SetEcho(false);
    ui = scene.CreateNode("UIManager")->AddComponent<scooter::UIManager>();
    api = scene.CreateNode("ServerAPI")->AddComponent<scooter::ServerAPI>();
    products = scene.CreateNode("ProductsManager")->AddComponent<scooter::ProductsManager>();
    answer.reserve(size_t(n) * 40);
    answer = "{\"products\": [";
    for (int id = 1; id <= n; ++id) {
      auto p = std::make_shared<scooter::Product>();
      p->id = id;
      p->category = kCategories[id % 9];
      p->comp_alg = kClasses[(id * 7) % 10];
      p->is_compatible = true;
      api->allProducts.push_back(p);
      answer += (id > 1 ? ", " : "") + std::string("{\"id\": \"") + std::to_string(id) +
                "\", \"is_compatible\": " + (id % 3 ? "true" : "false") + "}";
    }
    answer += "]}";
    products->incompatibleTypes = {"clamp 1", "clamp 2", "clamp 4", "wheels 2",
                                   "clamp 2", "clamp 4", "clamp 2"};
  }
};

void BM_LocalUpdate(benchmark::State& state) {
  Controllers c(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    c.api->UpdateProductsCompatibility2(45);
    benchmark::DoNotOptimize(c.api->allProducts.back()->is_compatible);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LocalUpdate)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ServerVerdicts(benchmark::State& state) {
  Controllers c(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    c.api->UpdateProductsCompability(c.answer);
    benchmark::DoNotOptimize(c.api->allProducts.back()->is_compatible);
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(c.answer.size()));
}
BENCHMARK(BM_ServerVerdicts)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

namespace {
// The floor of BM_ServerVerdicts: reading the answer alone, without touching the catalogue.
void BM_ServerVerdictsReadOnly(benchmark::State& state) {
  Controllers c(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto doc = engine::JsonDocument::Parse(c.answer);
    int n = 0;
    for (const engine::JsonNode& e : doc->root()["products"].Elements())
      n += e.GetInt("id") + e.GetBool("is_compatible");
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_ServerVerdictsReadOnly)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
