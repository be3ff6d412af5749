/*
 * Turns pointer and selection events into a colour on the target graphic. The handlers set or
 * clear the hovered, pressed and selected flags, then UpdateVisual gets one state from them
 * through currentState and fades the graphic to its colour. Enabled objects are kept in one shared
 * list, which OnEnable adds to and OnDisable removes from.
 */
#include "engine/widgets/Selectable.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"

namespace engine {

void Selectable::Fields(FieldVisitor& v) {
  v("interactable", interactable);
  v("transition", transition);
  v("colors", colors);
  v("targetGraphic", targetGraphic);
}

void Selectable::Awake() {
  // A graphic that is already set wins; the node's own one is just the default.
  if (!targetGraphic) targetGraphic = Ptr<Graphic>(GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  all_.push_back(this);
  UpdateVisual();
}

// The shared list holds raw pointers, so the object has to take itself out before it goes away.
void Selectable::OnDisable() {
  std::erase(all_, this);
  hovered_ = pressed_ = false;
  if (targetGraphic) targetGraphic->CrossFadeColor(Vector4(1));
}

void Selectable::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressed_ = false;
  UpdateVisual();
}

// The first match wins, so a widget that is pressed, selected and hovered shows Pressed, and a
// disabled one shows Disabled whatever its flags say.
Selectable::State Selectable::currentState() const {
  if (!interactable) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (selected_) return State::Selected;
  if (hovered_) return State::Highlighted;
  return State::Normal;
}

void Selectable::UpdateVisual() {
  if (!targetGraphic || transition != Transition::ColorTint) return;
  Vector4 c = colors.normalColor;
  switch (currentState()) {
    case State::Normal:
      c = colors.normalColor;
      break;
    case State::Highlighted:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Selected:
      c = colors.selectedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
  }
  targetGraphic->CrossFadeColor(c * colors.colorMultiplier);
}

void Selectable::Select() {
  if (auto* es = EventSystem::current()) es->SetSelectedGameObject(node());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
  UpdateVisual();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!interactable) return;
  Select();
  pressed_ = true;
  UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData&) {
  pressed_ = false;
  UpdateVisual();
}

void Selectable::OnSelect(PointerEventData&) {
  selected_ = true;
  UpdateVisual();
}

void Selectable::OnDeselect(PointerEventData&) {
  selected_ = false;
  UpdateVisual();
}

}  // namespace engine
