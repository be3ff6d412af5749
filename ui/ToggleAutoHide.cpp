#include "ui/ToggleAutoHide.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"

namespace scooter {

void ToggleAutoHide::Fields(engine::FieldVisitor& v) { v("onOutsideClick", onOutsideClick); }

void ToggleAutoHide::Start() { toggleGroup = GetComponent<engine::ToggleGroup>(); }

bool ToggleAutoHide::TouchIsOnGroup(int fingerId) const {
  engine::EventSystem* events = engine::EventSystem::current();
  if (!events || !events->IsPointerOverGameObject(fingerId)) return false;
  engine::Node* selected = events->currentSelectedGameObject();
  auto* toggle = selected ? selected->GetComponent<engine::Toggle>() : nullptr;
  return toggle && toggleGroup && toggle->group() == toggleGroup.get();
}

void ToggleAutoHide::Update() {
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch& touch = engine::Input::GetTouch(0);
  if (touch.phase != engine::TouchPhase::Began) return;
  if (!TouchIsOnGroup(touch.fingerId)) onOutsideClick.Invoke();
}

}  // namespace scooter
