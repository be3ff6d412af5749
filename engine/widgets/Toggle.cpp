/*
 * Keeps one on/off state in step with its check graphic, its listeners and an optional group.
 * Clicks and the public setters end in Set, which stores the value, lets the group react, then
 * updates the graphic and calls the listeners. Enabling joins the group's list; disabling leaves
 * it.
 */
#include "engine/widgets/Toggle.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ToggleGroup.h"

namespace engine {

void Toggle::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("isOn", isOn_);
  v("group", group_);
  v("graphic", graphic);
  v("onValueChanged", onValueChanged);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (group_) group_->RegisterToggle(this);
  // Fields() can fill isOn_ without going through Set(), so the graphic is brought in line here.
  PlayEffect();
}

void Toggle::OnDisable() {
  if (group_) group_->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_) group_->UnregisterToggle(this);
  group_ = Ptr<ToggleGroup>(group);
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  isOn_ = value;
  if (group_ && group_->isActiveAndEnabled() && isActiveAndEnabled()) {
    // isOn_ is already false when the last lit toggle is switched off, so AnyTogglesOn() finds
    // none and the state goes back to true; listeners are then called with true.
    if (isOn_ || (!group_->AnyTogglesOn() && !group_->allowSwitchOff)) {
      isOn_ = true;
      group_->NotifyToggleOn(this, sendCallback);
    }
  }
  PlayEffect();
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
