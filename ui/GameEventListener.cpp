#include "ui/GameEventListener.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void GameEventListener::OnEventRaised() {
  // A copy: a response may change the list (a listener rewired while it runs).
  auto actions = response;
  for (auto& action : actions)
    if (action) action();
}

void GameEventListener::OnEnable() {
  if (gameEvent) {
    gameEvent->RegisterListener(this);
    registeredWith_ = gameEvent;
  }
}

void GameEventListener::OnDisable() {
  if (registeredWith_) registeredWith_->UnregisterListener(this);
  registeredWith_.reset();
}

void GameEventListener::Fields(engine::FieldVisitor& v) { v("gameEvent", gameEvent); }

}  // namespace scooter
