#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ProductPrice.h"

namespace scooter {

// One selectable variant (a colour or a size) of a product option.
struct ProductOptionValue {
  int id = 0;
  std::string name;
  std::string sku;  // may be empty or the text "null"
  int inventory_level = 0;
  std::optional<ProductPrice> price;
  std::optional<std::vector<ProductPrice>> prices;

  ProductOptionValue() = default;
  ProductOptionValue(int _id, std::string _name, std::string _sku)
      : id(_id), name(std::move(_name)), sku(std::move(_sku)) {}

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("sku", sku);
    v("inventory_level", inventory_level);
    v("price", price);
    v("prices", prices);
  }
};

}  // namespace scooter
