#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// A fork modelled upright from where it meets the head tube: the steerer up +Y, the crown,
// two legs down to the front axle ("_FrontWheel"), the axle bolt and the crown race.
class ForkModel {
 public:
  struct Params {
    std::string type = "Threadless";  // Threaded, IHC, Threadless
    float maxWheel = 0.125f;          // the widest wheel it clears sets the leg spacing
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
