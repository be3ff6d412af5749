/*
 * Keeps a list of listeners without duplicates and calls them by index, rechecking the size
 * because a response may shorten the list during the loop.
 */
#include "ui/GameEvent.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "ui/GameEventListener.h"

namespace scooter {

void GameEvent::Raise() {
  for (int i = static_cast<int>(listeners.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(listeners.size())) continue;  // several left during one call
    if (GameEventListener* l = listeners[i].get()) l->OnEventRaised();
  }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
  if (!listener) return;
  for (auto& l : listeners)
    if (l.get() == listener) {
      engine::Log::Info("Listener already subscribed");
      return;
    }
  listeners.emplace_back(listener);
}

// Matches on RawPointer() where RegisterListener uses get(). A listener that is not in the list
// changes nothing.
void GameEvent::UnregisterListener(GameEventListener* listener) {
  auto it = std::find_if(listeners.begin(), listeners.end(),
                         [listener](const auto& l) { return l.RawPointer() == listener; });
  if (it != listeners.end()) listeners.erase(it);
}

}  // namespace scooter
