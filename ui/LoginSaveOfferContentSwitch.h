#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Shows the part of an offer that fits the shopper: the save form when signed in, the
// invitation to sign in otherwise.
class LoginSaveOfferContentSwitch : public engine::Component {
  ENGINE_COMPONENT(LoginSaveOfferContentSwitch)
 public:
  engine::Ptr<engine::Node> showWhenLoggedIn;
  engine::Ptr<engine::Node> showWhenNOTLoggenIn;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
};

}  // namespace scooter
