#pragma once

#include "engine/events/EventList.h"
#include "engine/widgets/Selectable.h"

namespace engine {

// Runs its click actions when pressed and released on it while interactable.
class Button : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  EventList onClick;

  // A click from code.
  void Press();

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClick; }
  void OnPointerClick(PointerEventData&) override { Press(); }
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
