#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// A wheel about its axle (X): an alloy core (hollow, spoked or solid) with bearings and a
// urethane tyre. A product's pair is two children "Front" and "Rear", each centred on the
// origin; the standard wheel is one node "Wheel".
class WheelModel {
 public:
  struct Params {
    float diameter = 0.110f;
    float width = 0.024f;
    std::string core = "Solid";  // Hollow, Solid, Spoked N
    std::string urethane = "Black";
    bool pair = true;  // "Front" and "Rear" children
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
