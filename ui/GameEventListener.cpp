/*
 * Registers with its channel on enable and leaves it on disable; a gameEvent assigned while
 * enabled takes effect only at the next enable.
 */
#include "ui/GameEventListener.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void GameEventListener::OnEventRaised() { response.Invoke(); }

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

void GameEventListener::Fields(engine::FieldVisitor& v) {
  v("gameEvent", gameEvent);
  v("response", response);
}

}  // namespace scooter
