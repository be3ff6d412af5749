#pragma once

#include "engine/events/EventList.h"
#include "ui/GuardButton.h"

namespace scooter {

// The button that opens a list of saved builds: for a signed-in shopper it opens its tab, for
// anybody else it runs `altEvent` (the offer to sign in).
class BtnLoad : public GuardButton {
  ENGINE_COMPONENT(BtnLoad)
 public:
  engine::EventList altEvent;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  bool IsOpen() const override;
};

}  // namespace scooter
