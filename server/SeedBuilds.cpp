/*
 * Produces the builds that a new database is filled with. For prefers the seed file and has
 * FromText turn its three sections into seeds; if the file is missing or is not a JSON object,
 * Generate assembles examples from the catalogue instead. Both ways yield the same Seed records,
 * with flags for public, best-seller rank and build of the week.
 */
#include "server/SeedBuilds.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"
#include "rules/CompatibilityRules.h"
#include "rules/SkuRules.h"
#include "server/Catalogue.h"

namespace scooter::server {

namespace {

using engine::JsonNode;

// Products without a positive id are left out. A null or empty sku is stored as the text "null",
// the same marker Generate uses for a part with no sellable variant.
Storage::Seed ReadSeed(const JsonNode& n) {
  Storage::Seed seed;
  seed.name = n.GetString("name");
  for (const JsonNode& p : n["products"].Elements()) {
    std::string sku = p["sku"].IsNull() ? "null" : p.GetString("sku");
    if (p.GetInt("id") > 0) seed.parts.push_back({p.GetInt("id"), sku.empty() ? "null" : sku});
  }
  return seed;
}

}  // namespace

std::vector<Storage::Seed> SeedBuilds::For(const Catalogue& catalogue, const std::string& dir) {
  std::string path = engine::Files::Combine(dir, "configs_seed.json");
  if (auto text = engine::Files::ReadAllBytes(path)) {
    std::string error;
    auto seeds = FromText(*text, &error);
    // A readable document wins even if it lists no builds; the generated examples are not mixed
    // in.
    if (error.empty()) return seeds;
    engine::Log::Error("SeedBuilds: " + path + ": " + error + "; using generated examples");
  }
  return Generate(catalogue);
}

std::vector<Storage::Seed> SeedBuilds::FromText(const std::string& text, std::string* error) {
  std::vector<Storage::Seed> seeds;
  auto doc = engine::JsonDocument::Parse(text);
  if (!doc || !doc->root().IsObject()) {
    *error = "not a JSON object";
    return seeds;
  }
  JsonNode root = doc->root();
  // Each section adds its own seeds, so a build listed in two sections comes out as two seeds,
  // each with one flag.
  for (const JsonNode& n : root["public"].Elements()) {
    seeds.push_back(ReadSeed(n));
    seeds.back().is_public = true;
  }
  // Ranks follow the file order and start at 1, because a rank above 0 is what marks a best
  // seller.
  int rank = 1;
  for (const JsonNode& n : root["best_sellers"].Elements()) {
    seeds.push_back(ReadSeed(n));
    seeds.back().best_seller_rank = rank++;
  }
  if (root["customs_week"].IsObject()) {
    seeds.push_back(ReadSeed(root["customs_week"]));
    seeds.back().build_of_the_week = true;
  }
  return seeds;
}

std::vector<Storage::Seed> SeedBuilds::Generate(const Catalogue& catalogue) {
  // One product per part category, in build order; the k-th example starts each category
  // at its k-th product and skips what conflicts with the parts already chosen.
  const int kOrder[] = {22, 23, 42, 47, 45, 43, 48, 49};
  std::map<int, std::vector<const Catalogue::Product*>> byCategory;
  for (const Catalogue::Product& p : catalogue.Products())
    if (!p.archived) byCategory[p.category].push_back(&p);
  // Sorting by name makes the choice predictable; products with equal names keep their catalogue
  // order.
  for (auto& [cat, list] : byCategory)
    std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->name < b->name; });

  std::vector<Storage::Seed> seeds;
  for (int k = 0; k < 3; ++k) {
    Storage::Seed seed;
    seed.name = "Example build " + std::to_string(k + 1);
    std::vector<std::string> classes;
    for (int cat : kOrder) {
      auto& list = byCategory[cat];
      for (size_t i = 0; i < list.size(); ++i) {
        // The index wraps round, so each product is tried at most once. With three products and k
        // = 2 the order is 2, 0, 1.
        const Catalogue::Product* p = list[(k + i) % list.size()];
        // Every part, the new one and those chosen before, must fit the build with it.
        std::vector<std::string> with = classes;
        with.push_back(p->comp_alg);
        auto conflicts = CompatibilityRules::IncompatibleTypes(with);
        // The older parts are checked again as well, since the new one may rule out a part chosen
        // earlier. If no product passes, the build goes without this category.
        if (!std::all_of(with.begin(), with.end(), [&](const std::string& c) {
              return CompatibilityRules::IsCompatible(c, conflicts);
            }))
          continue;
        std::string sku = "null";
        for (auto& v : p->variants)
          if (IsSellableVariant(v.sku)) {
            sku = v.sku;
            break;
          }
        seed.parts.push_back({p->id, sku});
        classes.push_back(p->comp_alg);
        break;
      }
    }
    // An empty build is not seeded, so the result can hold fewer than three.
    if (seed.parts.empty()) break;
    seed.is_public = true;
    seed.best_seller_rank = k + 1;
    seed.build_of_the_week = k == 0;
    seeds.push_back(std::move(seed));
  }
  return seeds;
}

}  // namespace scooter::server
