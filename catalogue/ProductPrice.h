#pragma once

#include <string>

namespace scooter {

// One amount in one currency.
struct ProductPrice {
  float amount = 0;
  std::string currency_token;
  std::string currency_code;

  template <class V>
  void Fields(V& v) {
    v("amount", amount);
    v("currency_token", currency_token);
    v("currency_code", currency_code);
  }
};

}  // namespace scooter
