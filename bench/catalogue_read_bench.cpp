// Reading a catalogue of 100 000 products (generated here) with the catalogue reader,
// against simdjson's bare parse of the same documents (the floor the reader can approach)
// and nlohmann-json's parse.
#include <benchmark/benchmark.h>

#include <simdjson.h>
#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/text/Collation.h"

namespace {

constexpr int kProducts = 100000;
const int kCategories[] = {22, 23, 42, 43, 44, 45, 47, 48, 49, 19};
const char* kColours[] = {"Black", "Blue", "Red", "Chrome", "Gold", "Neo", "White", "Green"};
const char* kWords[] = {"Apex",    "Envy",    "Blunt", "Pro",   "Classic", "Lite",
                        "Stealth", "Prodigy", "Havoc", "Hydra", "Volt",    "Nova"};
const char* kClasses[] = {"Deck 2",  "Fork 1",   "Fork 3",  "Bar 2",  "Bar 3",
                          "Clamp 2", "Wheels 2", "Clamp 4", "Deck 1", ""};

struct Catalogue {
  std::string products, categories, brands;
};

// A catalogue shaped like the shop's: every product with brand, fields, stock and a model;
// one in three with a colour option of three variants, each with a price and two prices.
const Catalogue& Documents() {
  static const Catalogue docs = [] {
    std::mt19937 rng(20240611);
    auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    Catalogue c;
    c.products.reserve(size_t{kProducts} * 900);
    c.products += "{\"products\": [\n";
    for (int id = 1; id <= kProducts; ++id) {
      int category = kCategories[pick(10)];
      std::string name =
          std::string(kWords[pick(12)]) + " " + kWords[pick(12)] + " " + std::to_string(pick(1000));
      std::string colours =
          std::string("[ \\\"") + kColours[pick(8)] + "\\\", \\\"" + kColours[pick(8)] + "\\\" ]";
      std::string colourKey = category == 42 ? "Core Colour" : "Colour";
      int brand = 1 + pick(40);
      c.products += "{\"id\": " + std::to_string(id) + ", \"name\": \"" + name +
                    "\", \"weight\": \"" + std::to_string(0.1 + pick(30) / 10.0) +
                    "\", \"category\": " + std::to_string(category) +
                    ", \"brand\": {\"id\": " + std::to_string(brand) + ", \"name\": \"Brand " +
                    std::to_string(brand) + "\"}, \"fields\": {\"" + colourKey + "\": \"" +
                    colours + "\", \"Compatibility Algorithm\": \"" + kClasses[pick(10)] +
                    "\", \"Material\": \"6061 aluminium\"}, \"sku\": \"SKU-" + std::to_string(id) +
                    "\", \"inventory_level\": " + std::to_string(pick(20)) +
                    ", \"is_compatible\": true, \"archived\": false, \"model\": \"bundle_" +
                    std::to_string(id) + "\", \"options\": [";
      if (id % 3 == 0) {
        c.products += "{\"id\": " + std::to_string(id) + ", \"name\": \"Colour\", \"values\": [";
        for (int v = 0; v < 3; ++v) {
          std::string amount = std::to_string(20 + pick(300)) + ".95";
          c.products +=
              std::string(v ? ", " : "") + "{\"id\": " + std::to_string(id * 10 + v) +
              ", \"name\": \"" + kColours[pick(8)] + "\", \"sku\": \"SKU-" + std::to_string(id) +
              "-" + std::to_string(v) + "\", \"inventory_level\": " + std::to_string(pick(9)) +
              ", \"price\": {\"amount\": " + amount +
              ", \"currency_code\": \"AUD\", \"currency_token\": \"$\"}, \"prices\": "
              "[{\"amount\": " +
              amount +
              ", \"currency_token\": \"$\", \"currency_code\": \"AUD\"}, {\"amount\": " + amount +
              ", \"currency_token\": \"$\", \"currency_code\": \"USD\"}]}";
        }
        c.products += "]}";
      }
      c.products += "]}";
      c.products += id < kProducts ? ",\n" : "\n";
    }
    c.products += "]}";
    c.categories = "{\"categories\": [";
    for (int i = 0; i < 10; ++i)
      c.categories += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(kCategories[i]) +
                      ", \"parent_id\": 0, \"name\": \"Category " + std::to_string(i) +
                      "\", \"type\": 2, \"order\": " + std::to_string(i) + "}";
    c.categories += "]}";
    c.brands = "{\"brands\": [";
    for (int i = 1; i <= 40; ++i)
      c.brands += std::string(i > 1 ? ", " : "") + "{\"id\": " + std::to_string(i) +
                  ", \"name\": \"Brand " + std::to_string(i) + "\"}";
    c.brands += "]}";
    return c;
  }();
  return docs;
}

int64_t DocumentBytes() {
  const Catalogue& c = Documents();
  return static_cast<int64_t>(c.products.size() + c.categories.size() + c.brands.size());
}

// A read into a fresh ServerAPI, as the app does once at start.
std::unique_ptr<scooter::ServerAPI> ReadAll(const Catalogue& c, bool withCategoryLists) {
  auto api = std::make_unique<scooter::ServerAPI>();
  api->CreateProducts(c.products);
  api->CreateCategories(c.categories);
  api->CreateBrands(c.brands);
  if (withCategoryLists) api->BuildCategoryLists();
  benchmark::DoNotOptimize(api->allProducts.data());
  return api;
}

bool ParseAll(simdjson::dom::parser& parser, const Catalogue& c) {
  for (const std::string* doc : {&c.products, &c.categories, &c.brands}) {
    simdjson::dom::element root;
    if (parser.parse(doc->data(), doc->size(), true).get(root) != simdjson::SUCCESS) return false;
    benchmark::DoNotOptimize(root);
  }
  return true;
}

void SetUpReader() {
  engine::Log::SetEcho(false);
  engine::Collation::SetLocale("en");
}

// Freeing the previous iteration's catalogue is not timed.
template <bool withCategoryLists>
void ReadCatalogue(benchmark::State& state) {
  const Catalogue& c = Documents();
  SetUpReader();
  size_t products = 0;
  for (auto _ : state) {
    auto api = ReadAll(c, withCategoryLists);
    products = api->allProducts.size();
    state.PauseTiming();
    api.reset();
    state.ResumeTiming();
  }
  if (products != kProducts) state.SkipWithError("not every product was read");
  state.SetBytesProcessed(state.iterations() * DocumentBytes());
}

void BM_CatalogueReader(benchmark::State& state) { ReadCatalogue<false>(state); }
void BM_CatalogueReaderWithCategoryLists(benchmark::State& state) { ReadCatalogue<true>(state); }

// The floor: one parser kept across parses, so its buffers are warm.
void BM_SimdjsonBareParse(benchmark::State& state) {
  const Catalogue& c = Documents();
  simdjson::dom::parser parser;
  for (auto _ : state)
    if (!ParseAll(parser, c)) state.SkipWithError("simdjson parse failed");
  state.SetBytesProcessed(state.iterations() * DocumentBytes());
}

// The reader's time over the bare parse's, the two timed back to back in each iteration: on a
// shared machine whose speed drifts from second to second, both meet the same drift. Reports
// the median of the iterations' ratios; the time is the reader's.
void BM_ReaderOverBareParse(benchmark::State& state) {
  const Catalogue& c = Documents();
  SetUpReader();
  simdjson::dom::parser parser;
  std::vector<double> ratios;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!ParseAll(parser, c)) state.SkipWithError("simdjson parse failed");
    const auto parsed = Clock::now();
    auto api = ReadAll(c, false);
    const auto read = Clock::now();
    const std::chrono::duration<double> parse = parsed - start, reader = read - parsed;
    state.SetIterationTime(reader.count());
    ratios.push_back(reader / parse);
    if (api->allProducts.size() != kProducts) state.SkipWithError("not every product was read");
  }
  if (ratios.empty()) return;
  std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
  state.counters["reader_over_parse"] = ratios[ratios.size() / 2];
}

// A one-time read as at start: a new parser per document, its buffers touched for the first
// time.
void BM_SimdjsonBareParseFreshParser(benchmark::State& state) {
  const Catalogue& c = Documents();
  for (auto _ : state) {
    for (const std::string* doc : {&c.products, &c.categories, &c.brands}) {
      simdjson::dom::parser parser;
      simdjson::dom::element root;
      if (parser.parse(doc->data(), doc->size(), true).get(root) != simdjson::SUCCESS)
        state.SkipWithError("simdjson parse failed");
      benchmark::DoNotOptimize(root);
    }
  }
  state.SetBytesProcessed(state.iterations() * DocumentBytes());
}

void BM_NlohmannParse(benchmark::State& state) {
  const Catalogue& c = Documents();
  for (auto _ : state) {
    for (const std::string* doc : {&c.products, &c.categories, &c.brands}) {
      nlohmann::json j = nlohmann::json::parse(*doc);
      benchmark::DoNotOptimize(j);
    }
  }
  state.SetBytesProcessed(state.iterations() * DocumentBytes());
}

// A few seconds of iterations per repetition and the median of five: one iteration per
// repetition spread by a third from run to run.
void Repeated(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->MinTime(2)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

// Wall-clock times.
#define CATALOGUE_BENCHMARK(fn) BENCHMARK(fn)->Apply(Repeated)->UseRealTime()
CATALOGUE_BENCHMARK(BM_CatalogueReader);
CATALOGUE_BENCHMARK(BM_CatalogueReaderWithCategoryLists);
CATALOGUE_BENCHMARK(BM_SimdjsonBareParse);
BENCHMARK(BM_ReaderOverBareParse)->Apply(Repeated)->UseManualTime();
CATALOGUE_BENCHMARK(BM_SimdjsonBareParseFreshParser);
CATALOGUE_BENCHMARK(BM_NlohmannParse);
BENCHMARK_MAIN();
