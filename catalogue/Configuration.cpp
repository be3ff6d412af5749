/*
 * Answers a build's full and discounted price from its own lists through PriceInCurrency, giving 0
 * for an absent list or unlisted currency.
 */
#include "catalogue/Configuration.h"

namespace scooter {

float Configuration::GetPriceInCustomCurrency(const std::string& c) const {
  return PriceInCurrency(prices, c);
}

float Configuration::GetDiscountedPriceInCustomCurrency(const std::string& c) const {
  return PriceInCurrency(discount_prices, c);
}

}  // namespace scooter
