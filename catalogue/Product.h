#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/ProductOption.h"
#include "catalogue/ProductOptionValue.h"
#include "catalogue/ProductPrice.h"

namespace scooter {

// One catalogue product. Created by the catalogue reader and shared by everyone who holds
// it, so is_compatible and selOptionValue are seen by all holders.
struct Product {
  int id = 0;
  std::string name;
  int category = 0;  // the catalogue category id, 19 for complete scooters
  std::string model;
  std::string primary_image;
  std::optional<ProductPrice> price;
  std::optional<std::vector<ProductPrice>> prices;
  std::optional<ProductPrice> discount_price;
  std::optional<std::vector<ProductPrice>> discount_prices;
  float weight = 0;
  int brand_id = 0;
  std::string brand_name;
  std::string debug;
  bool hasModel = false;
  std::string assetBundle;
  std::string assetName;
  std::vector<std::string> colors;
  std::vector<std::shared_ptr<ProductOption>> options;
  std::string sku;
  int inventory_level = 0;  // 0 or less: out of stock
  bool is_compatible = false;
  std::string comp_alg;  // compatibility class, lower case
  bool archived = false;
  std::shared_ptr<ProductOption> colorSizeOption;      // the option of sellable variants
  std::shared_ptr<ProductOptionValue> selOptionValue;  // the variant chosen in the build

  // The amount of the first entry of `prices` in currency `c` (exact match), else 0.
  float GetPriceInCustomCurrency(const std::string& c) const;
  float GetDiscountedPriceInCustomCurrency(const std::string& c) const;
  // A text form for logs.
  std::string ToString() const;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("name", name);
    v("category", category);
    v("model", model);
    v("primary_image", primary_image);
    v("price", price);
    v("prices", prices);
    v("discount_price", discount_price);
    v("discount_prices", discount_prices);
    v("weight", weight);
    v("brand_id", brand_id);
    v("brand_name", brand_name);
    v("debug", debug);
    v("hasModel", hasModel);
    v("assetBundle", assetBundle);
    v("assetName", assetName);
    v("colors", colors);
    v("options", options);
    v("sku", sku);
    v("inventory_level", inventory_level);
    v("is_compatible", is_compatible);
    v("comp_alg", comp_alg);
    v("archived", archived);
    v("colorSizeOption", colorSizeOption);
    v("selOptionValue", selOptionValue);
  }
};

// The amount of the first price in currency `c`, or 0 when there is none.
float PriceInCurrency(const std::optional<std::vector<ProductPrice>>& prices, const std::string& c);

}  // namespace scooter
