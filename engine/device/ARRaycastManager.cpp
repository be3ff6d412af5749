/*
 * Casts a screen point through the session's platform and orders the hits by distance, giving none
 * while the session is not tracking.
 */
#include "engine/device/ARRaycastManager.h"

#include <algorithm>

#include "engine/device/ARSession.h"

namespace engine {

bool ARRaycastManager::Raycast(const Vector2& screenPoint, std::vector<ARRaycastHit>& hits,
                               TrackableType mask) const {
  hits.clear();
  if (ARSession::state() != ARSession::State::SessionTracking) return false;
  hits = ARSession::platform().Raycast(screenPoint, mask);
  // The stable sort keeps the platform's order for hits at equal distance.
  std::stable_sort(hits.begin(), hits.end(), [](const ARRaycastHit& a, const ARRaycastHit& b) {
    return a.distance < b.distance;
  });
  return !hits.empty();
}

}  // namespace engine
