#pragma once

#include <vector>

#include "assembly/BCProductPath.h"

namespace scooter {

// A list of product records, built up one product at a time.
struct ScooterParts {
  std::vector<BCProductPath> parts;

  void AddPart(const Product& product) { parts.emplace_back(product); }

  template <class V>
  void Fields(V& v) {
    v("parts", parts);
  }
};

}  // namespace scooter
