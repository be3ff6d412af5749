#pragma once

#include "engine/core/Component.h"
#include "engine/events/EventList.h"

namespace scooter {

// Turns an on/off value (a toggle's) into one of two scene events.
class UIActivationEvents : public engine::Component {
  ENGINE_COMPONENT(UIActivationEvents)
 public:
  engine::EventList activeEvent;
  engine::EventList inactiveEvent;

  void Activate(bool active) { (active ? activeEvent : inactiveEvent).Invoke(); }
  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
