#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/device/ARPlaneManager.h"
#include "engine/events/EventList.h"

namespace scooter {

// Raises `onPlaneDetected` once in its life: at the first notification with an added plane.
class AREventsReporter : public engine::Component {
  ENGINE_COMPONENT(AREventsReporter)
 public:
  engine::EventList onPlaneDetected;
  engine::Ptr<engine::ARPlaneManager> arPlaneManager;  // taken from this node when created
  bool planeDetectionRepotred = false;

  void OnPlaneDetected(const engine::ARPlaneManager::PlanesChanged& args);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listenerId_ = 0;
};

}  // namespace scooter
