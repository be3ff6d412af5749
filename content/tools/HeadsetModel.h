#pragma once

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// The headset's top: cup, seal and spacer (or a threaded locknut) sitting on the head tube,
// upright from the head tube's top, with "_ClampPoint" on top where clamp and bar sit.
class HeadsetModel {
 public:
  struct Params {
    std::string type = "Sealed";  // Sealed, Integrated, Threaded
  };

  static ModelTemplate Build(const Params& params, const ProductLook& look);
};

}  // namespace scooter::content
