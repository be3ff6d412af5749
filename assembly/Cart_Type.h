#pragma once

namespace scooter {

// What checkout puts in the web shop's cart.
enum class Cart_Type : int {
  PARTS = 0,
  SCOOTER = 1,
  MIXED = 2,
};

}  // namespace scooter
