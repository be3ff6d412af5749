/*
 * Finds prices by currency for products and builds alike, and writes a product out as text for
 * logs.
 */
#include "catalogue/Product.h"

#include <charconv>

namespace scooter {

// The first matching entry wins. A result of 0 can mean no list, no such currency or a listed
// amount of 0; callers can't tell these apart.
float PriceInCurrency(const std::optional<std::vector<ProductPrice>>& prices,
                      const std::string& c) {
  if (!prices) return 0;
  for (auto& p : *prices)
    if (p.currency_code == c) return p.amount;
  return 0;
}

float Product::GetPriceInCustomCurrency(const std::string& c) const {
  return PriceInCurrency(prices, c);
}

float Product::GetDiscountedPriceInCustomCurrency(const std::string& c) const {
  return PriceInCurrency(discount_prices, c);
}

namespace {
std::string FloatText(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  return std::string(buf, r.ptr);
}
const char* BoolText(bool b) { return b ? "true" : "false"; }
}  // namespace

std::string Product::ToString() const {
  // Without a chosen variant the text is "null"; otherwise it is the variant's name and sku.
  std::string chosen = selOptionValue ? selOptionValue->name + ": " + selOptionValue->sku : "null";
  // The price is always written as 0: products carry no price of their own.
  return "id: " + std::to_string(id) + "\nname: " + name +
         "\ncategogy: " + std::to_string(category) + "\nmodel: " + model +
         "\nprimary_image: " + primary_image + "\nprice: 0\nweight: " + FloatText(weight) +
         "\nbrand_id: " + std::to_string(brand_id) + "\nbrand_name: " + brand_name +
         "\nhasModel: " + BoolText(hasModel) + "\nassetBundle: " + assetBundle +
         "\nassetName: " + assetName + "\nsku: " + sku +
         "\ninventory_level: " + std::to_string(inventory_level) + "\nselOptionValue: " + chosen +
         "\narchived: " + BoolText(archived);
}

}  // namespace scooter
