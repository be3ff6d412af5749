/*
 * Keeps a list of registered toggles and switches the others off when one goes on. Toggle::Set
 * calls NotifyToggleOn, which calls back into Set on the other members; the notifying toggle
 * already reads as on by then, so a registered one keeps them from being forced back on. Loops
 * that switch toggles walk a copy of the list, because listeners may register or unregister
 * members meanwhile.
 */
#include "engine/widgets/ToggleGroup.h"

#include <algorithm>

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Toggle.h"

namespace engine {

void ToggleGroup::Fields(FieldVisitor& v) { v("allowSwitchOff", allowSwitchOff); }

void ToggleGroup::RegisterToggle(Toggle* t) {
  // OnEnable and SetGroup can both register the same toggle; the list holds it once.
  if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) { std::erase(toggles_, t); }

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  auto copy = toggles_;
  for (Toggle* t : copy) {
    if (t == toggle) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : toggles_)
    if (t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : toggles_)
    if (t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, the last lit toggle would turn itself back on in Toggle::Set.
  allowSwitchOff = true;
  auto copy = toggles_;
  for (Toggle* t : copy) {
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_[0]->SetIsOn(true);
    NotifyToggleOn(toggles_[0]);
  }
}

}  // namespace engine
