#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// A handlebar from the bottom of its stem: the stem up +Y, the crossbar at the top (straight,
// bent with back- and upsweep, or on the two arms of a Y-bar), gussets on T-bars, and the grip
// points at the crossbar's ends and middle.
class BarModel {
 public:
  struct Params {
    float height = 0.60f;  // stem bottom to the top of the crossbar
    float width = 0.58f;
    std::string shape = "Straight T";  // Straight T, Bent T, Y
    bool oversized = false;
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
