#pragma once

#include "content/tools/ModelTemplate.h"

namespace scooter::content {

// A soft round shadow: a flat quad on the ground centred on its origin, dark in the middle
// and fading out at the rim.
class ShadowModel {
 public:
  static ModelTemplate Build(float sizeX, float sizeZ);
};

}  // namespace scooter::content
