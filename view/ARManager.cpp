/*
 * Shows and hides groups of nodes for two views and, in AR, places the build frame by frame. While
 * moveMode is on, Update casts a ray through the screen centre and moves the build to the hit; a
 * pointer press ends that, and BtnChangePosition starts it again. Instance() returns the most
 * recently constructed manager.
 */
#include "view/ARManager.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/device/Analytics.h"
#include "engine/device/Application.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "view/TwoFingerTwist.h"

namespace scooter {

using engine::Input;

ARManager::ARManager() { mInstance = this; }

ARManager::~ARManager() {
  // A newer manager may have taken the slot already, and destroying an older one must not clear
  // it.
  if (mInstance == this) mInstance = nullptr;
}

void ARManager::Fields(engine::FieldVisitor& v) {
  v("tapToPlaceImage", tapToPlaceImage);
  v("arUI", arUI);
  v("normalUI", normalUI);
  v("normalObjects", normalObjects);
  v("arObjects", arObjects);
  v("movableObject", movableObject);
  v("raycastManager", raycastManager);
  v("arMode", arMode);
  v("moveMode", moveMode);
}

namespace {
void Show(const std::vector<engine::Ptr<engine::Node>>& nodes, bool shown) {
  for (auto& n : nodes)
    if (n) n->SetActive(shown);
}
}  // namespace

void ARManager::SwitchToARMode() {
  arMode = true;
  moveMode = true;
  engine::Application::SetScreenNeverSleeps(true);
  Show(arUI, true);
  Show(normalUI, false);
  Show(normalObjects, false);
  Show(arObjects, true);
  // Out of sight until the first surface hit places it.
  if (movableObject) movableObject->SetPosition({0, 10, 0});
  engine::Analytics::LogEvent("ar_mode");
}

void ARManager::SwitchToNormalMode() {
  arMode = false;
  moveMode = false;
  Show(arUI, false);
  Show(normalUI, true);
  Show(normalObjects, true);
  Show(arObjects, false);
  // Undoes the AR placement and twist, so the build stands at the origin again.
  if (movableObject) {
    movableObject->SetPosition({0, 0, 0});
    movableObject->SetRotation(engine::math::Identity());
  }
}

void ARManager::Update() {
  if (!arMode) return;
  if (moveMode) {
    PlaceObj(engine::Vector2(std::floor(Input::screenWidth() / 2.0f),
                             std::floor(Input::screenHeight() / 2.0f)));
    if (tapToPlaceImage && !tapToPlaceImage->activeSelf()) tapToPlaceImage->SetActive(true);
    // Checked after PlaceObj, so the build stays where this frame's ray put it.
    if (Input::PrimaryPointerDown()) {
      moveMode = false;
      if (tapToPlaceImage) tapToPlaceImage->SetActive(false);
    }
  }
  // While moveMode is on, the next hit sets the rotation anew, so a twist lasts only once the
  // build is fixed.
  if (Input::touchCount() == 2) UpdateRotation();
}

void ARManager::PlaceObj(const engine::Vector2& screenPos) {
  engine::Camera* camera = engine::Camera::main();
  float yaw = (camera ? camera->node()->eulerAngles().y : 0.0f) + 90.0f;
  // A camera heading of 300 gives 390, which wraps to 30.
  if (yaw >= 360.0f) yaw -= 360.0f;
  if (!raycastManager || !movableObject) return;
  if (!raycastManager->Raycast(screenPos, hitResults, engine::TrackableType::All)) return;
  movableObject->SetPosition(hitResults.front().position);
  movableObject->SetEulerAngles({0.0f, yaw, 0.0f});
}

void ARManager::UpdateRotation() {
  if (movableObject) TwoFingerTwist::Apply(*movableObject, t0InitPos, t1InitPos);
}

}  // namespace scooter
