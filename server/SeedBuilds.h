#pragma once

#include <string>
#include <vector>

#include "server/Storage.h"

namespace scooter::server {

class Catalogue;

// The example builds a new database starts with: public builds, best sellers and the build of
// the week. Read from "configs_seed.json" beside the catalogue documents when it exists
// ({"public": [build...], "best_sellers": [build...], "customs_week": build}, each build
// {"name": ..., "products": [{"id": ..., "sku": ...}]}); otherwise made from the catalogue:
// three builds that respect the compatibility rules.
class SeedBuilds {
 public:
  static std::vector<Storage::Seed> For(const Catalogue& catalogue, const std::string& dir);
  static std::vector<Storage::Seed> FromText(const std::string& text, std::string* error);
  static std::vector<Storage::Seed> Generate(const Catalogue& catalogue);
};

}  // namespace scooter::server
