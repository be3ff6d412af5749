#pragma once

#include "engine/events/EventList.h"
#include "ui/GuardButton.h"

namespace scooter {

class BoolVariable;

// The save button: saving needs a finished build and a signed-in shopper; otherwise the
// button says which is missing.
class BtnSave : public GuardButton {
  ENGINE_COMPONENT(BtnSave)
 public:
  engine::Ptr<BoolVariable> loggedIn;
  engine::Ptr<BoolVariable> scooterComplete;
  engine::EventList onUserNotLogged;
  engine::EventList onScooterIncomplete;
  engine::EventList normalBehaviour;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  bool IsOpen() const override;

 private:
  bool Complete() const;
};

}  // namespace scooter
