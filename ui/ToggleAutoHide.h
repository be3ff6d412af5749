#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"

namespace engine {
class ToggleGroup;
struct Touch;
}  // namespace engine

namespace scooter {

// Runs `onOutsideClick` when a touch begins anywhere but on a toggle of its group (an open
// drop-down closes when the shopper taps elsewhere).
class ToggleAutoHide : public engine::Component {
  ENGINE_COMPONENT(ToggleAutoHide)
 public:
  engine::EventList onOutsideClick;
  engine::Ptr<engine::ToggleGroup> toggleGroup;
  // What the toggles open (their drop-down lists): a touch on them is not outside, or the
  // list would close under the finger choosing from it.
  std::vector<engine::Ptr<engine::Node>> openedByToggles;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool TouchIsOnGroup(const engine::Touch& touch) const;
};

}  // namespace scooter
