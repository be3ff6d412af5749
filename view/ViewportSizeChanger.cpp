/*
 * Blends the camera's field of view and the orbit camera's vertical shift between two settings, by
 * the height of the open page. Either component may be absent from the node.
 */
#include "view/ViewportSizeChanger.h"

#include <algorithm>

#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/widgets/RectTransform.h"
#include "view/CameraCtrl.h"

namespace scooter {

void ViewportSizeChanger::Fields(engine::FieldVisitor& v) {
  v("bot", bot);
  v("settingsOn", settingsOn);
  v("settingsOff", settingsOff);
}

void ViewportSizeChanger::ChangeSize() {
  // Stays 0 when no page is active, which selects settingsOff.
  float h = 0;
  if (bot)
    for (int i = bot->childCount() - 1; i >= 0; --i)
      if (engine::Node* page = bot->GetChild(i); page->activeSelf()) {
        // Children are searched from the last, so the later of two active pages decides.
        if (auto* rect = page->GetComponent<engine::RectTransform>()) h = rect->sizeDelta().y;
        break;
      }
  // A height of 165 gives 0.25, a quarter of the way to settingsOn.
  const float t = std::clamp(h / 660.0f, 0.0f, 1.0f);
  if (auto* camera = GetComponent<engine::Camera>())
    camera->fieldOfView = settingsOff.fov + (settingsOn.fov - settingsOff.fov) * t;
  if (auto* orbit = GetComponent<CameraCtrl>())
    orbit->camShiftY = settingsOff.yShift + (settingsOn.yShift - settingsOff.yShift) * t;
}

}  // namespace scooter
