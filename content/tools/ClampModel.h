#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// A clamp from its bottom up: a split collar around the bar's stem and the steerer, with its
// pinch bolts through lugs at the back. SCS clamps are taller with four bolts.
class ClampModel {
 public:
  struct Params {
    std::string type = "Double";  // Double, Triple, SCS
    bool oversized = false;
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
