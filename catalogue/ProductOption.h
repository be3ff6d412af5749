#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ProductOptionValue.h"
#include "rules/SkuRules.h"

namespace scooter {

// A group of variants; the values are shared so that a chosen value is the catalogue's own.
struct ProductOption {
  int id = 0;
  std::string name;
  std::vector<std::shared_ptr<ProductOptionValue>> values;

  // More than one value with a real sku (neither empty nor "null").
  bool HasMoreThanOneOption() const;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("values", values);
  }
};

}  // namespace scooter
