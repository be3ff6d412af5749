#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"
#include "ui/GameEvent.h"

namespace scooter {

// Answers one event channel while its node is shown.
class GameEventListener : public engine::Component {
  ENGINE_COMPONENT(GameEventListener)
 public:
  engine::Ptr<GameEvent> gameEvent;
  // The scene actions (and listeners added by code) run when the channel is raised, in order.
  engine::EventList response;

  void OnEventRaised();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The channel this listener registered with, so it leaves the same one when hidden.
  engine::Ptr<GameEvent> registeredWith_;
};

}  // namespace scooter
