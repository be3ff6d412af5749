/*
 * Listens to the plane manager while enabled and passes on the first useful notification as a
 * scene event. The planeDetectionRepotred flag outlives disabling, so enabling again does not
 * raise the event a second time.
 */
#include "view/AREventsReporter.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

namespace {
// An optional scene event counts as set when anything listens to it.
bool IsSet(const engine::EventList& e) {
  return e.GetPersistentEventCount() > 0 || e.listenerCount() > 0;
}
}  // namespace

void AREventsReporter::Fields(engine::FieldVisitor& v) {
  v("onPlaneDetected", onPlaneDetected);
  v("planeDetectionRepotred", planeDetectionRepotred);
}

void AREventsReporter::Awake() {
  if (!arPlaneManager) arPlaneManager = GetComponent<engine::ARPlaneManager>();
}

void AREventsReporter::OnEnable() {
  if (!arPlaneManager) arPlaneManager = GetComponent<engine::ARPlaneManager>();
  // An id of 0 means not subscribed, which keeps a repeated enable from adding a second listener.
  if (arPlaneManager && !listenerId_)
    listenerId_ = arPlaneManager->AddPlanesChangedListener(
        [this](const engine::ARPlaneManager::PlanesChanged& args) { OnPlaneDetected(args); });
}

void AREventsReporter::OnDisable() {
  if (arPlaneManager && listenerId_) arPlaneManager->RemovePlanesChangedListener(listenerId_);
  listenerId_ = 0;
}

void AREventsReporter::OnPlaneDetected(const engine::ARPlaneManager::PlanesChanged& args) {
  // A notification that comes while nothing listens does not use up the single report.
  if (planeDetectionRepotred || !IsSet(onPlaneDetected) || args.added.empty()) return;
  planeDetectionRepotred = true;
  onPlaneDetected.Invoke();
}

}  // namespace scooter
