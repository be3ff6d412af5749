/*
 * Fills two engine registries in one call: components go into the type registry, and member
 * functions go into the method registry under a class and a name string. One plain sequence of
 * calls does it, with no state kept here.
 */
#include "ui/AccountScreenTypes.h"

#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/AuthPanel.h"
#include "ui/BtnCreateAccount.h"
#include "ui/BtnLogin.h"
#include "ui/BtnLogout.h"
#include "ui/FormReturnKey.h"
#include "ui/UIManager.h"
#include "ui/UserInfoPanel.h"
#include "ui/UserNameLabel.h"

namespace scooter {

void AccountScreenTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<BtnLogin>();
  TypeRegistry::RegisterComponent<BtnLogout>();
  TypeRegistry::RegisterComponent<BtnCreateAccount>();
  TypeRegistry::RegisterComponent<UserInfoPanel>();
  TypeRegistry::RegisterComponent<AuthPanel>();
  TypeRegistry::RegisterComponent<FormReturnKey>();
  TypeRegistry::RegisterComponent<UserNameLabel>();

  // OnClick is added for three classes, so the type argument is what keeps those entries apart.
  // The name strings repeat the methods' spelling exactly, down to the lowercase l in
  // HideloginOrRegisterPanel.
  MethodRegistry::Add<BtnLogin>("OnClick", &BtnLogin::OnClick);
  MethodRegistry::Add<BtnLogout>("OnClick", &BtnLogout::OnClick);
  MethodRegistry::Add<BtnCreateAccount>("OnClick", &BtnCreateAccount::OnClick);
  MethodRegistry::Add<UserInfoPanel>("UpdateAcc", &UserInfoPanel::UpdateAcc);
  MethodRegistry::Add<AuthPanel>("ShowMyAccountPanel", &AuthPanel::ShowMyAccountPanel);
  MethodRegistry::Add<AuthPanel>("ShowLoginToUsePanel", &AuthPanel::ShowLoginToUsePanel);
  MethodRegistry::Add<AuthPanel>("DismissLoginToUsePanel", &AuthPanel::DismissLoginToUsePanel);
  MethodRegistry::Add<AuthPanel>("SwitchToSignUp", &AuthPanel::SwitchToSignUp);
  MethodRegistry::Add<AuthPanel>("DeactivateAll", &AuthPanel::DeactivateAll);
  // UIManager gets method entries here but no component entry. This BtnLogin is its member
  // function, not the component class of the same name registered above.
  MethodRegistry::Add<UIManager>("BtnLogin", &UIManager::BtnLogin);
  MethodRegistry::Add<UIManager>("HideLoginPanel", &UIManager::HideLoginPanel);
  MethodRegistry::Add<UIManager>("HideloginOrRegisterPanel", &UIManager::HideloginOrRegisterPanel);
  MethodRegistry::Add<UIManager>("HideRegisterPanel", &UIManager::HideRegisterPanel);
}

}  // namespace scooter
