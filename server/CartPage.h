#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scooter::server {

class Catalogue;

// The web shop's stand-in pages: the cart the configurator opens at checkout, listing each
// part with its variant and price from the catalogue, and the sale page of the offers screen.
// Plain HTML, readable on a phone.
class CartPage {
 public:
  struct Result {
    int status = 200;  // 200, or 400 for a cart address whose data cannot be read
    std::string html;
  };
  struct Promotion {
    std::string image, code, start, end;  // times as "YYYY-MM-DD HH:MM:SS", UTC+10
  };

  explicit CartPage(const Catalogue& catalogue) : catalogue_(catalogue) {}

  // `data`: the address's Base64 of {"parts":[{"id":"N","sku":"..."}]}; prices in `currency`.
  Result Cart(std::string_view data, const std::string& currency) const;
  // The sale page; the promotion's code is shown while it runs at `nowUtc` (seconds).
  std::string Sale(const Promotion& promo, int64_t nowUtc) const;

  // Whether `nowUtc` lies inside the promotion's window (the offers screen's rule: the
  // shop's local time, UTC+10).
  static bool PromotionRunning(const Promotion& promo, int64_t nowUtc);
  static std::string Escape(std::string_view text);

 private:
  const Catalogue& catalogue_;
};

}  // namespace scooter::server
