/*
 * Turns touches into moves and turns of one target object on detected surfaces. Each frame
 * WatchInput copies the current touches into members: one finger picks an object and, once held
 * long enough, drags it, while two fingers twist it. PlaceObject sets the target from code, and
 * the last surface position found is kept for objects placed later.
 */
#include "view/PlacementController.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "view/TwoFingerTwist.h"

namespace scooter {

using engine::Input;
using engine::TouchPhase;

void PlacementController::Fields(engine::FieldVisitor& v) {
  v("targetObject", targetObject);
  v("onPlacedFirstTime", onPlacedFirstTime);
  v("countdownTimer", countdownTimer);
  v("placedFirstTime", placedFirstTime);
  v("placementPosition", placementPosition);
}

void PlacementController::Awake() {
  // A manager that is already assigned is kept.
  if (!raycastManager) raycastManager = GetComponent<engine::ARRaycastManager>();
}

bool PlacementController::PointerOverUI() const {
  engine::EventSystem* es = engine::EventSystem::current();
  // The count is checked first because GetTouch(0) below needs a touch to exist.
  if (!es || Input::touchCount() == 0) return false;
  return es->IsPointerOverGameObject(Input::GetTouch(0).fingerId);
}

void PlacementController::WatchInput() {
  if (PointerOverUI()) return;
  if (Input::touchCount() == 2) {
    t0 = Input::GetTouch(0);
    t1 = Input::GetTouch(1);
    HandleTwotouches();
  } else if (Input::touchCount() == 1) {
    t0 = Input::GetTouch(0);
    HandleOneTouch();
  }
}

void PlacementController::HandleOneTouch() {
  if (t0.phase == TouchPhase::Began) {
    if (engine::Camera* camera = engine::Camera::main()) {
      // A ray that hits nothing within 100 units leaves the previous target selected.
      if (auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(t0.position), 100.0f))
        targetObject = hit->node;
    }
  }
  if (t0.phase == TouchPhase::Began || t0.phase == TouchPhase::Moved ||
      t0.phase == TouchPhase::Stationary) {
    // The timer starts at 1 and loses the frame time while the finger is down, so at 60 frames a
    // second dragging begins after about 60 frames and then goes on each frame.
    countdownTimer -= engine::Time::deltaTime();
    if (countdownTimer <= 0.0f) MoveItem(t0.position);
  }
  if (t0.phase == TouchPhase::Ended) countdownTimer = 1.0f;
}

void PlacementController::MoveItem(const engine::Vector2& position) {
  if (!targetObject) return;
  if (!targetObject->activeSelf()) targetObject->SetActive(true);
  // The list's front is read only after a successful raycast. On a miss the object keeps its
  // position, though it has already been shown.
  if (!raycastManager || !raycastManager->Raycast(position, hitResults, engine::TrackableType::All))
    return;
  targetObject->SetPosition(hitResults.front().position);
  placementPosition = hitResults.front().position;
}

void PlacementController::PlaceObject(engine::Node* go) {
  targetObject = go;
  // After the first placement a new object takes over the stored position, with no new raycast.
  if (placedFirstTime) {
    if (targetObject) targetObject->SetPosition(placementPosition);
    return;
  }
  // The screen's middle in whole pixels: a width of 1081 gives 540.
  MoveItem(engine::Vector2(std::floor(Input::screenWidth() / 2.0f),
                           std::floor(Input::screenHeight() / 2.0f)));
  CallOnFirstTimePlaced();
}

void PlacementController::CallOnFirstTimePlaced() {
  // Set before the event, so a listener that calls PlaceObject takes the branch for later
  // placements and does not raise the event again.
  placedFirstTime = true;
  onPlacedFirstTime.Invoke();
}

void PlacementController::UpdateRotation() {
  if (targetObject) TwoFingerTwist::Apply(*targetObject, t0InitPos, t1InitPos);
}

}  // namespace scooter
