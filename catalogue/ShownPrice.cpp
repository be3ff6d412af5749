/*
 * Chooses the price entry for a product or a build by exact currency code and turns an entry into
 * text. The lookups share one search over an optional price list; for a product it runs over
 * several lists in turn and stops at the first hit, and the token lookup builds on that.
 */
#include "catalogue/ShownPrice.h"

#include "engine/text/NumberFormat.h"

namespace scooter {

namespace {
std::optional<ProductPrice> Find(const std::optional<std::vector<ProductPrice>>& prices,
                                 const std::string& currency) {
  // An absent list counts as one without a match, so callers need no check of their own.
  if (!prices) return std::nullopt;
  for (auto& p : *prices)
    if (p.currency_code == currency) return p;
  return std::nullopt;
}
}  // namespace

std::optional<ProductPrice> ShownPrice::Of(const Product& product, const std::string& currency) {
  if (product.selOptionValue)
    if (auto p = Find(product.selOptionValue->prices, currency)) return p;
  if (auto p = Find(product.prices, currency)) return p;
  if (product.colorSizeOption)
    for (auto& value : product.colorSizeOption->values)
      if (value)
        if (auto p = Find(value->prices, currency)) return p;
  return std::nullopt;
}

std::optional<ProductPrice> ShownPrice::Of(const Configuration& build,
                                           const std::string& currency) {
  return Find(build.prices, currency);
}

std::string ShownPrice::TokenOf(const std::vector<std::shared_ptr<Product>>& products,
                                const std::string& currency) {
  // A price with an empty token does not end the search; a later product may supply one. The
  // pointers must not be null.
  for (auto& product : products)
    if (auto p = Of(*product, currency); p && !p->currency_token.empty()) return p->currency_token;
  return {};
}

std::string ShownPrice::Format(const ProductPrice& price) {
  const std::string amount = engine::NumberFormat::N2(price.amount);
  return price.currency_token.empty() ? price.currency_code + " " + amount
                                      : price.currency_token + amount;
}

}  // namespace scooter
