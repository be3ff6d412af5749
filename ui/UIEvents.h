#pragma once

#include "engine/core/Component.h"
#include "engine/events/EventList.h"

namespace scooter {

// Turns a panel's creation, showing and hiding into scene events.
class UIEvents : public engine::Component {
  ENGINE_COMPONENT(UIEvents)
 public:
  engine::EventList onCreate;
  engine::EventList onShow;
  engine::EventList onHide;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override { onCreate.Invoke(); }
  void OnEnable() override { onShow.Invoke(); }
  void OnDisable() override { onHide.Invoke(); }
};

}  // namespace scooter
