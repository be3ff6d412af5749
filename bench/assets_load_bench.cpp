// A part model load through LoadManager.LoadPartAsync: from the versioned bundle cache (the
// second run of the app) against a download from the asset server on loopback. Each
// iteration is one load from the request to the template in the deck array, stepped frame
// by frame; "frames" is the number of frames the load took after its first step.
// Run: build/bench/assets_load_bench
#include <benchmark/benchmark.h>

#include "assets/AssetBundleLoader.h"
#include "assets/LoadManager.h"
#include "assets/testdata/AssetStore.h"
#include "engine/bundles/BundleCache.h"
#include "engine/core/Log.h"

namespace {

using namespace scooter;
using scooter::testing::AssetStore;

// A deck model of about `segments`^2 vertices in the store, the controllers, the manifest.
struct Setup {
  AssetStore store;
  engine::Scene scene;
  LoadManager* lm = nullptr;
  std::shared_ptr<Product> deck = testing::MakeProduct(1, 22, "deck1");

  explicit Setup(int segments) {
    engine::GltfBuilder b;
    int mat = b.AddMaterial("m", engine::Color(0.5f, 0.5f, 0.5f, 1));
    b.AddNode("Deck", b.AddMesh(*engine::Primitives::Sphere(0.5f, segments, segments), {mat}));
    auto glb = b.GlbBytes();
    auto folder = store.dir / "models/deck1";
    engine::Files::WriteAllBytes((folder / "product.glb").string(),
                                 std::string(glb.begin(), glb.end()));
    engine::Files::WriteAllBytes((folder / "product.json").string(),
                                 testing::ProductTemplate(1, "Deck"));
    std::string error;
    if (!store.Build(&error)) throw std::runtime_error(error);

    engine::Node* hidden = scene.CreateNode("Hidden");
    hidden->SetActive(false);
    scene.CreateNode("UIManager", hidden)->AddComponent<UIManager>();
    auto* api = scene.CreateNode("ServerAPI", hidden)->AddComponent<ServerAPI>();
    api->allDecks = {deck};
    lm = scene.CreateNode("LoadManager")->AddComponent<LoadManager>();
    lm->Init();
    engine::TaskHandle init = lm->StartTask(lm->Initialize());
    testing::StepUntil(scene, [&] { return init.Done(); });
  }

  // One load; returns the frames it took.
  int LoadOnce() {
    AssetBundleLoader::UnloadAllAssetBundles(false);  // keeps the manifest, as a new part pick
    engine::TaskHandle h = lm->StartTask(lm->LoadPartAsync(deck));
    int frames = 0;
    while (h.Running()) {
      scene.Step(1.0f / 60);
      engine::Http::WaitForActivity(1);
      ++frames;
    }
    if (!lm->deckPrefabs[0]) throw std::runtime_error("no template loaded");
    return frames;
  }
};

void Report(benchmark::State& state, Setup& s, long frames) {
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["bundle_kB"] =
      static_cast<double>(
          engine::Files::ReadAllBytes((s.store.dir / "store/Android/deck1").string())->size()) /
      1024.0;
}

void BM_PartModelFromServer(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Setup s(static_cast<int>(state.range(0)));
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::BundleCache::ClearAll();  // a first run: nothing cached
    state.ResumeTiming();
    frames += s.LoadOnce();
  }
  Report(state, s, frames);
}
BENCHMARK(BM_PartModelFromServer)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

void BM_PartModelFromVersionedCache(benchmark::State& state) {
  engine::Log::SetEcho(false);
  Setup s(static_cast<int>(state.range(0)));
  s.LoadOnce();  // the first run filled the cache
  size_t requests = s.store.RequestCount();
  long frames = 0;
  for (auto _ : state) frames += s.LoadOnce();
  if (s.store.RequestCount() != requests) state.SkipWithError("the cache made a request");
  Report(state, s, frames);
}
BENCHMARK(BM_PartModelFromVersionedCache)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
