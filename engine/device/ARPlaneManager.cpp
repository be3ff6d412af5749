/*
 * Passes newly found planes from the session's platform to the listeners and answers queries for
 * the known planes, both only while the session is tracking.
 */
#include "engine/device/ARPlaneManager.h"

#include "engine/device/ARSession.h"

namespace engine {

int ARPlaneManager::AddPlanesChangedListener(Listener listener) {
  int id = nextId_++;
  listeners_[id] = std::move(listener);
  return id;
}

void ARPlaneManager::RemovePlanesChangedListener(int id) { listeners_.erase(id); }

std::vector<ARPlane> ARPlaneManager::trackables() const {
  if (ARSession::state() != ARSession::State::SessionTracking) return {};
  return ARSession::platform().Planes();
}

void ARPlaneManager::Update() {
  if (ARSession::state() != ARSession::State::SessionTracking) return;
  PlanesChanged change;
  change.added = ARSession::platform().TakeAddedPlanes();
  if (change.added.empty()) return;
  // The loop runs over a copy so that changes to the map cannot break it; the lookup in the live
  // map skips listeners removed during this round.
  auto listeners = listeners_;  // a listener may unsubscribe
  for (auto& [id, listener] : listeners)
    if (listeners_.count(id)) listener(change);
}

}  // namespace engine
