#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class BoolVariable;

// The full-screen account forms: shows one of its child panels at a time.
class AuthPanel : public engine::Component {
  ENGINE_COMPONENT(AuthPanel)
 public:
  engine::Ptr<engine::Node> loginPanel;
  engine::Ptr<engine::Node> registerPanel;
  engine::Ptr<engine::Node> loginToUsePanel;
  engine::Ptr<engine::Node> myAccountPanel;
  engine::Ptr<BoolVariable> loggedIn;

  // The account screen when signed in, the sign-in form otherwise.
  void ShowMyAccountPanel();
  void ShowLoginToUsePanel();
  void DismissLoginToUsePanel();
  void SwitchToSignUp();
  // Hides every child of this object, then shows `goToActivate` and this object.
  void ActivateSpecific(engine::Node* goToActivate);
  // Hides every child and this object.
  void DeactivateAll();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
