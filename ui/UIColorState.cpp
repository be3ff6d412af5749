/*
 * Gives the graphic on this node one of two colours and turns its touch handling on or off with
 * it.
 */
#include "ui/UIColorState.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"

namespace scooter {

void UIColorState::Fields(engine::FieldVisitor& v) {
  v("activeColor", activeColor);
  v("inactiveColor", inactiveColor);
}

void UIColorState::Start() { graphics = GetComponent<engine::Graphic>(); }

void UIColorState::SetActive(bool b) {
  // SetActive may run before Start, so the lookup is repeated here.
  if (!graphics) graphics = GetComponent<engine::Graphic>();
  if (!graphics) return;
  graphics->color = b ? activeColor : inactiveColor;
  graphics->raycastTarget = b;
}

}  // namespace scooter
