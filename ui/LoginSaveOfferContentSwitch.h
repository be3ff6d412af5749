#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Shows the part of an offer that fits the shopper: the save form when signed in, the
// invitation to sign in otherwise. Checked each time it is shown, and while it is on screen,
// since the shopper may sign in or out over it.
class LoginSaveOfferContentSwitch : public engine::Component {
  ENGINE_COMPONENT(LoginSaveOfferContentSwitch)
 public:
  engine::Ptr<engine::Node> showWhenLoggedIn;
  engine::Ptr<engine::Node> showWhenNOTLoggenIn;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { Switch(); }
  void Update() override { Switch(); }

 private:
  void Switch();
};

}  // namespace scooter
