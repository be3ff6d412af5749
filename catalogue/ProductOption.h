#pragma once

#include <memory>
#include <string>
#include <vector>

#include "catalogue/ProductOptionValue.h"
#include "engine/core/Strings.h"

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

// A sku that names a sellable variant: neither empty nor the text "null".
inline bool IsRealSku(const std::string& sku) { return !sku.empty() && sku != "null"; }

// A value is a sellable variant when its sku is longer than 5 characters (counted as
// characters, not bytes; "null" is not one). The configurator, the server and the content
// tools all decide it here.
inline bool IsSellableVariant(const std::string& sku) {
  return engine::Strings::CharacterCount(sku) > 5;
}

}  // namespace scooter
