/*
 * Decides whether an option offers a real choice, skipping null values and stopping at the second
 * real sku.
 */
#include "catalogue/ProductOption.h"

namespace scooter {

bool ProductOption::HasMoreThanOneOption() const {
  int real = 0;
  for (auto& value : values)
    if (value && IsRealSku(value->sku) && ++real > 1) return true;
  return false;
}

}  // namespace scooter
