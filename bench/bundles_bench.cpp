// Opening, reading and caching asset bundles: what a part change costs before its model is
// instantiated. Run: build/bench/bundles_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/BundleCache.h"
#include "engine/bundles/BundleRequest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/core/Log.h"

namespace {

// A model-sized bundle: a binary model that compresses a little, a template, a texture.
std::string ModelBundle(std::size_t modelBytes) {
  // The fixed seed gives the same model bytes in every run, so results from different runs compare
  // the same data.
  std::mt19937 random(7);
  std::string model(modelBytes, '\0');
  // One byte in four is random and the other three follow the low four bits of the index, as in 5
  // at index 5 and 1 at index 17. That leaves the compressor some work but also some gain.
  for (std::size_t i = 0; i < model.size(); ++i)
    model[i] = static_cast<char>(i % 4 == 0 ? random() & 0xFF : i & 0x0F);
  engine::BundleWriter w;
  w.Add("product.glb", std::move(model));
  w.Add("product.json", std::string(2000, '{'));
  w.Add("textures/grip.png", std::string(100000, 'p'));
  return *w.Finish();
}

void BM_OpenBundle(benchmark::State& state) {
  // The argument is in MiB, so 8 gives a model of 8388608 bytes. The bundle is built before the
  // loop and only opening it is timed, along with freeing it at the end of each iteration.
  std::string bytes = ModelBundle(static_cast<std::size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    auto b = engine::AssetBundle::LoadFromMemory(bytes, "deck1");
    benchmark::DoNotOptimize(b.get());
  }
  // Counts the size of the written bundle, whereas BM_ReadModelAsset counts the model's unpacked
  // bytes, so the two rates are not directly comparable.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_OpenBundle)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ReadModelAsset(benchmark::State& state) {
  // Opened once outside the loop, which leaves the read of a single asset as the timed work.
  auto b = engine::AssetBundle::LoadFromMemory(ModelBundle(8 << 20), "deck1");
  for (auto _ : state) {
    auto data = b->ReadBytes("product.glb");
    benchmark::DoNotOptimize(data->data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * (8 << 20));
}
BENCHMARK(BM_ReadModelAsset)->Unit(benchmark::kMillisecond);

void BM_WriteBundle(benchmark::State& state) {
  std::string model(static_cast<std::size_t>(state.range(0)) << 20, 'm');
  // Every third byte becomes the low eight bits of its index, for example 0xFF at 255 and 2 at
  // 258; the rest stay 'm'.
  for (std::size_t i = 0; i < model.size(); i += 3) model[i] = static_cast<char>(i);
  for (auto _ : state) {
    engine::BundleWriter w;
    // Passed without a move, unlike in ModelBundle, because the next iteration needs the model
    // again.
    w.Add("product.glb", model);
    auto out = w.Finish();
    benchmark::DoNotOptimize(out->data());
  }
}
BENCHMARK(BM_WriteBundle)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void BM_ManifestLookup(benchmark::State& state) {
  engine::AssetBundleManifest m;
  for (int i = 0; i < 2000; ++i)
    m.Set("decks/deck" + std::to_string(i), engine::Hash128::Of(std::to_string(i)));
  auto parsed = engine::AssetBundleManifest::Parse(m.ToText());
  int i = 0;
  for (auto _ : state) {
    // The names were stored in lower case and are asked for with capitals, so the key's spelling
    // differs in every lookup. The index cycles through 0 to 1999, and building the name is part
    // of the time.
    auto h = parsed->GetAssetBundleHash("Decks/Deck" + std::to_string(i++ % 2000));
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_ManifestLookup);

// A part change whose bundle is already in the versioned cache: read the file, check, open.
void BM_CachedBundleRequest(benchmark::State& state) {
  engine::Log::SetEcho(false);
  std::string root = "/tmp/bundles_bench_" + std::to_string(::getpid());
  // The root must be set before Store. The process id in its name keeps two runs at once from
  // sharing, or removing, each other's cache.
  engine::BundleCache::SetRoot(root);
  std::string bytes = ModelBundle(4 << 20);
  engine::Hash128 hash = engine::Hash128::Of("v1");
  engine::BundleCache::Store("/Android/deck1", hash, bytes);
  for (auto _ : state) {
    // The key and hash must equal those given to Store for a hit. The address is one where no
    // server is expected, so a miss shows up as an error instead of a slow download. No pump runs
    // before TakeBundle, so a hit has to be ready without one.
    auto req = engine::BundleRequest::Get("http://127.0.0.1:9/none", "/Android/deck1", hash);
    req.Send();
    auto b = req.TakeBundle();
    if (!b) state.SkipWithError("not served from the cache");
    benchmark::DoNotOptimize(b.get());
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_CachedBundleRequest)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
