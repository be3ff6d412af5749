#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {

class GameEventListener;

// An event channel: raised by one component, answered by every shown listener in the scene.
class GameEvent : public engine::Object {
  ENGINE_OBJECT(GameEvent)
 public:
  std::vector<engine::Ptr<GameEventListener>> listeners;

  // Calls the listeners from the last registered to the first, so a listener may unregister
  // itself while it is being called without another one being skipped.
  void Raise();
  void RegisterListener(GameEventListener* listener);
  void UnregisterListener(GameEventListener* listener);
};

}  // namespace scooter
