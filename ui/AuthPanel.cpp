/*
 * Switches between the account forms by hiding all children of the node and then showing one. The
 * Show and Switch methods go through ActivateSpecific, and loggedIn is read only at the moment of
 * the call.
 */
#include "ui/AuthPanel.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/BoolVariable.h"

namespace scooter {

void AuthPanel::Fields(engine::FieldVisitor& v) {
  v("loginPanel", loginPanel);
  v("registerPanel", registerPanel);
  v("loginToUsePanel", loginToUsePanel);
  v("myAccountPanel", myAccountPanel);
  v("loggedIn", loggedIn);
}

void AuthPanel::ShowMyAccountPanel() {
  ActivateSpecific(loggedIn && loggedIn->Value() ? myAccountPanel.get() : loginPanel.get());
}

void AuthPanel::ShowLoginToUsePanel() { ActivateSpecific(loginToUsePanel.get()); }

void AuthPanel::DismissLoginToUsePanel() {
  if (loginToUsePanel) loginToUsePanel->SetActive(false);
  node()->SetActive(false);
}

void AuthPanel::SwitchToSignUp() { ActivateSpecific(registerPanel.get()); }

void AuthPanel::ActivateSpecific(engine::Node* goToActivate) {
  DeactivateAll();
  // DeactivateAll has just hidden this node as well, so it must be shown again. A null target
  // leaves it visible with no child showing.
  node()->SetActive(true);
  if (goToActivate) goToActivate->SetActive(true);
}

void AuthPanel::DeactivateAll() {
  for (int i = 0; engine::Node* child = node()->GetChild(i); ++i) child->SetActive(false);
  node()->SetActive(false);
}

}  // namespace scooter
