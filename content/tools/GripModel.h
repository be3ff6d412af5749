#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// One grip from the bar's outer end: the bar end plug at the origin, the rubber extending
// along +X (the builder turns +X towards the middle of the bar), round about X.
class GripModel {
 public:
  struct Params {
    float length = 0.15f;
    std::string style = "Ribbed";  // Ribbed, Flanged, Knurled, Waffle
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
