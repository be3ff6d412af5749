#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"

namespace engine {
class ToggleGroup;
}

namespace scooter {

// Runs `onOutsideClick` when a touch begins anywhere but on a toggle of its group (an open
// drop-down closes when the shopper taps elsewhere).
class ToggleAutoHide : public engine::Component {
  ENGINE_COMPONENT(ToggleAutoHide)
 public:
  engine::EventList onOutsideClick;
  engine::Ptr<engine::ToggleGroup> toggleGroup;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool TouchIsOnGroup(int fingerId) const;
};

}  // namespace scooter
