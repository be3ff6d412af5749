#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/device/ARRaycastHit.h"
#include "engine/device/TrackableType.h"

namespace engine {

// The ray-cast service: a screen point (pixels) against the session's trackables.
class ARRaycastManager : public Component {
  ENGINE_COMPONENT(ARRaycastManager)
 public:
  // Fills `hits` nearest first; false (and `hits` empty) when nothing is hit or the session
  // is not tracking.
  bool Raycast(const Vector2& screenPoint, std::vector<ARRaycastHit>& hits,
               TrackableType mask = TrackableType::All) const;
};

}  // namespace engine
