#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Product.h"
#include "catalogue/ProductPrice.h"

namespace scooter {

// A build: product ids with the chosen variant of each. The local autosave, server saves,
// server lists and checkout all exchange it; its field order is the local file format.
struct Configuration {
  int id = 0;
  int bc_id = -1;  // the complete scooter this build stands for, -1 for none
  std::string name;
  std::string autor;
  std::optional<ProductPrice> price;
  std::optional<std::vector<ProductPrice>> prices;
  std::optional<ProductPrice> discount_price;
  std::optional<std::vector<ProductPrice>> discount_prices;
  std::string created;
  int recomended = 0;
  int popular = 0;
  std::string categories;
  std::vector<int> product_ids;
  std::vector<std::string> product_ids_with_sku;  // the chosen variant's sku, or "null"
  bool staff_pick = false;
  bool archived = false;

  Configuration() = default;
  // The build of a selection, named "autosave"; an empty selection leaves the name empty,
  // which callers read as nothing to save.
  explicit Configuration(const std::vector<std::shared_ptr<Product>>& products);

  float GetPriceInCustomCurrency(const std::string& c) const;
  float GetDiscountedPriceInCustomCurrency(const std::string& c) const;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("bc_id", bc_id);
    v("name", name);
    v("autor", autor);
    v("price", price);
    v("prices", prices);
    v("discount_price", discount_price);
    v("discount_prices", discount_prices);
    v("created", created);
    v("recomended", recomended);
    v("popular", popular);
    v("categories", categories);
    v("product_ids", product_ids);
    v("product_ids_with_sku", product_ids_with_sku);
    v("staff_pick", staff_pick);
    v("archived", archived);
  }
};

}  // namespace scooter
