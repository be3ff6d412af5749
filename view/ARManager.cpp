#include "view/ARManager.h"

#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

ARManager::ARManager() { mInstance = this; }

ARManager::~ARManager() {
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
  if (movableObject) {
    movableObject->SetPosition({0, 0, 0});
    movableObject->SetRotation(engine::math::Identity());
  }
}

}  // namespace scooter
