#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// A deck where it stands: the platform with kicked nose and tail and a slight concave, a
// separate top surface for the griptape, the neck rising to a head tube that leans back,
// dropouts holding the rear axle and a fender brake over the rear wheel.
class DeckModel {
 public:
  struct Params {
    float length = 0.54f;  // platform length
    float width = 0.12f;
    float headAngle = 83;  // degrees from the ground; the head tube leans back 90 - angle
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
