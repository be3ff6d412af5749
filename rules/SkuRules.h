#pragma once

#include <string_view>

namespace scooter {

// The retailer's rules on variant skus, shared by the configurator, the server and the
// content tools.

// A sku that names a chosen variant: neither empty nor the text "null".
inline bool IsRealSku(std::string_view sku) { return !sku.empty() && sku != "null"; }

// A value is a sellable variant when its sku is longer than 5 characters (UTF-8 characters,
// not bytes; "null" is not one).
inline bool IsSellableVariant(std::string_view sku) {
  int characters = 0;
  for (unsigned char c : sku)
    if ((c & 0xC0) != 0x80) ++characters;
  return characters > 5;
}

}  // namespace scooter
