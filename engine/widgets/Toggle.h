/*
 * Declares a switch whose public setters share one private Set and differ only in whether
 * listeners are called.
 */
#pragma once

#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class ToggleGroup;

// An on/off switch, optionally one of a group; shows `graphic` (the check mark) while on.
class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle)
 public:
  Ptr<Graphic> graphic;
  EventListOf<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  // Adds the click bit to Selectable's mask instead of replacing it.
  unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClick; }
  void OnPointerClick(PointerEventData&) override;

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // A call with the current value does nothing: no group change, no graphic update, no event.
  void Set(bool value, bool sendCallback);
  void PlayEffect();
  bool isOn_ = false;
  // May be null; the toggle then switches freely.
  Ptr<ToggleGroup> group_;
};

}  // namespace engine
