/*
 * Watches the first touch and invokes onOutsideClick in the frame it begins, unless it landed on a
 * toggle of this node's group or on a list those toggles opened. Update filters by touch count and
 * phase; TouchIsOnGroup then tries the event system's selected object and, failing that, a
 * raycast.
 */
#include "ui/ToggleAutoHide.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RaycastResult.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"

namespace scooter {

void ToggleAutoHide::Fields(engine::FieldVisitor& v) {
  v("onOutsideClick", onOutsideClick);
  v("openedByToggles", openedByToggles);
}

void ToggleAutoHide::Start() { toggleGroup = GetComponent<engine::ToggleGroup>(); }

bool ToggleAutoHide::TouchIsOnGroup(const engine::Touch& touch) const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events || !events->IsPointerOverGameObject(touch.fingerId)) return false;
  engine::Node* selected = events->currentSelectedGameObject();
  auto* toggle = selected ? selected->GetComponent<engine::Toggle>() : nullptr;
  if (toggle && toggleGroup && toggle->group() == toggleGroup.get()) return true;
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(touch.position, hits);
  // Only the first hit is compared with the lists, so a list further down the hits does not count
  // as touched.
  if (hits.empty() || !hits.front().node) return false;
  for (const auto& opened : openedByToggles)
    if (opened && opened->activeInHierarchy() && hits.front().node->IsChildOf(opened.get()))
      return true;
  return false;
}

void ToggleAutoHide::Update() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  if (touch.phase != engine::TouchPhase::Began) return;
  if (!TouchIsOnGroup(touch)) onOutsideClick.Invoke();
}

}  // namespace scooter
