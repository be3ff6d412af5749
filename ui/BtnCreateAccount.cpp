/*
 * Checks the registration form, sends it to ServerAPI and reacts to the answer. OnClick stops at
 * the first failed check, so the shopper sees one message at a time. Once the request is out, a
 * loading bar stays up until one of the two handlers takes it down.
 */
#include "ui/BtnCreateAccount.h"

#include "catalogue/ServerAPI.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/text/TextCase.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Toggle.h"
#include "ui/RegexUtilities.h"
#include "ui/UIManager.h"

namespace scooter {

namespace {

std::string TextOf(const engine::Ptr<engine::InputField>& field) {
  return field ? field->text() : std::string();
}

void Show(const std::string& msg) {
  if (auto* ui = UIManager::Instance()) ui->ShowMessage(msg, 5);
}

}  // namespace

void BtnCreateAccount::Fields(engine::FieldVisitor& v) {
  v("firstName", firstName);
  v("email", email);
  v("password", password);
  v("password2", password2);
  v("toggleNotRobot", toggleNotRobot);
  v("toggleTerms", toggleTerms);
}

void BtnCreateAccount::OnClick() {
  // Lower-cased before the check, so the form that is checked is also the one that is sent.
  std::string address = engine::TextCase::ToLowerInvariant(TextOf(email));
  if (!RegexUtilities::IsValidEmail(address)) return Show(INVALID_EMAIL_MSG);
  if (TextOf(password) != TextOf(password2)) return Show(INVALID_PASS_MSG);
  // A toggle that isn't set counts as unchecked.
  if (!(toggleNotRobot && toggleNotRobot->isOn() && toggleTerms && toggleTerms->isOn()))
    return Show(CHECKBOXES_MSG);

  auto* api = ServerAPI::Instance();
  if (!api) return;
  // The form may be gone by the time the server answers.
  engine::Ptr<BtnCreateAccount> self(this);
  std::string name = TextOf(firstName);
  // The form has a single name field, so its text fills both of the first two arguments.
  api->RegisterNewUser(
      name, name, address, TextOf(password),
      [self](const std::string& msg) {
        if (self) self->RegisterUserSuccessful(msg);
      },
      [self](const std::string& msg) {
        if (self) self->RegisterUserFailed(msg);
      });
  if (auto* ui = UIManager::Instance()) ui->ShowLoadingBarForLogin();
}

// The server's message is ignored in favour of a fixed text. The sign-up event is logged even when
// there is no UIManager.
void BtnCreateAccount::RegisterUserSuccessful(const std::string&) {
  if (auto* ui = UIManager::Instance()) {
    ui->HideRegisterPanel();
    ui->HideLoadingBarLogin();
    ui->ShowMessage(
        "Thanks for joining the family, we\u2019ve sent you an email confirmation, but you can "
        "login with your details now!",
        5);
  }
  engine::Analytics::LogEvent(engine::Analytics::EVENT_SIGN_UP);
}

// Unlike the success handler, this one leaves the register panel alone, so the form is not closed
// by a refusal.
void BtnCreateAccount::RegisterUserFailed(const std::string& msg) {
  if (auto* ui = UIManager::Instance()) {
    ui->HideLoadingBarLogin();
    ui->ShowMessage(msg, 5);
  }
}

}  // namespace scooter
