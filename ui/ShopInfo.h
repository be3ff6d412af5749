#pragma once

#include <string>

namespace scooter {

// One of the retailer's stores as the store card shows it.
struct ShopInfo {
  std::string name;
  std::string address;
  std::string phoneText;  // as displayed
  std::string phoneCall;  // as dialled
  std::string mapImg;     // the address of a picture of the map around the store

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("address", address);
    v("phoneText", phoneText);
    v("phoneCall", phoneCall);
    v("mapImg", mapImg);
  }
};

}  // namespace scooter
