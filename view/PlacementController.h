#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Touch.h"
#include "engine/device/ARRaycastHit.h"
#include "engine/device/ARRaycastManager.h"
#include "engine/events/EventList.h"

namespace scooter {

// Places an object on a detected surface: press and hold it for a second to drag it along,
// twist it with two fingers.
class PlacementController : public engine::Component {
  ENGINE_COMPONENT(PlacementController)
 public:
  engine::Ptr<engine::Node> targetObject;
  engine::EventList onPlacedFirstTime;
  engine::Ptr<engine::ARRaycastManager> raycastManager;  // taken from this node when created
  engine::Touch t0;
  engine::Touch t1;
  engine::Vector2 t0InitPos{0, 0};
  engine::Vector2 t1InitPos{0, 0};
  float countdownTimer = 1.0f;
  bool placedFirstTime = false;
  std::vector<engine::ARRaycastHit> hitResults;
  engine::Vector3 placementPosition{0, 0, 0};

  void PlaceObject(engine::Node* go);
  void CallOnFirstTimePlaced();
  void MoveItem(const engine::Vector2& position);
  void HandleOneTouch();
  void HandleTwotouches() { UpdateRotation(); }
  void UpdateRotation();
  void WatchInput();
  bool PointerOverUI() const;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  void Update() override { WatchInput(); }
};

}  // namespace scooter
