// The server's build lists: reading a list answer of 10 000 builds into records.
#include <benchmark/benchmark.h>

#include <string>

#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"

namespace {

constexpr int kBuilds = 10000;
const char* kCurrencies[][2] = {{"AUD", "$"},       {"USD", "$"}, {"EUR", "\\u20ac"},
                                {"GBP", "\\u00a3"}, {"NZD", "$"}, {"CAD", "$"}};

// An answer shaped like the reference server's: eight parts per build, six prices.
const std::string& ListAnswer() {
  static const std::string answer = [] {
    std::string a = "{\"configurations\":[";
    for (int b = 1; b <= kBuilds; ++b) {
      if (b > 1) a += ",";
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
        std::string id = std::to_string(1200 + p * 100 + (b + p) % 20);
        ids += (p ? "," : "") + id;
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
  if (api.list_configs_public.size() != kBuilds) state.SkipWithError("builds were not all read");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(answer.size()));
  state.counters["builds"] = kBuilds;
}
BENCHMARK(BM_ReadListAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
