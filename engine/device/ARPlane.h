#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// A detected plane: its centre, its normal and the size of its outline (a rectangle in the
// plane, x along world X and y along world Z for a horizontal plane).
struct ARPlane {
  std::string trackableId;
  Vector3 center{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector2 size{0.0f};
};

}  // namespace engine
