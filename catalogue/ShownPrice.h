#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/Configuration.h"
#include "catalogue/Product.h"
#include "catalogue/ProductPrice.h"

namespace scooter {

// What the shopper is shown a product costs in a currency. The catalogue documents price
// the sellable variants, not the products (a product's own price list is absent), so the
// chosen variant's price counts first, then the product's own, then that of its first
// variant priced in the currency. Nothing when none is priced in it.
class ShownPrice {
 public:
  static std::optional<ProductPrice> Of(const Product& product, const std::string& currency);
  // A build's own price (a complete scooter from the server's lists).
  static std::optional<ProductPrice> Of(const Configuration& build, const std::string& currency);
  // The token the catalogue writes before amounts in the currency ("$", "€"); empty when no
  // price is in it.
  static std::string TokenOf(const std::vector<std::shared_ptr<Product>>& products,
                             const std::string& currency);
  // "$1,234.95" with the entry's currency token; the code and a space without one.
  static std::string Format(const ProductPrice& price);
};

}  // namespace scooter
