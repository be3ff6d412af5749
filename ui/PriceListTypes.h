#pragma once

namespace scooter {

// Makes the price list's, checkout's and the currency window's components, and the methods
// their scene actions call, known by name to scene files.
class PriceListTypes {
 public:
  static void Register();
};

}  // namespace scooter
