#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/device/TrackableType.h"

namespace engine {

// Where a ray cast from the screen met a trackable.
struct ARRaycastHit {
  std::string trackableId;
  Vector3 position{0.0f};
  Quaternion rotation = math::Identity();  // the surface's up is this rotation's +Y
  float distance = 0.0f;                   // from the camera, in metres
  TrackableType hitType = TrackableType::None;
};

}  // namespace engine
