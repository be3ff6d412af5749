/*
 * Shows the signed-in user's details and sends edits of them to the server API. Fill copies the
 * user into the widgets whenever the panel is enabled and again after a successful update.
 * UpdateAcc raises the loading bar first, so each way out of it has to end in OnUserUpdated or
 * OnUpdateFailed, which lower the bar.
 */
#include "ui/UserInfoPanel.h"

#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "ui/UIManager.h"

namespace scooter {

namespace {
std::string TextOf(const engine::Ptr<engine::InputField>& field) {
  return field ? field->text() : std::string();
}
}  // namespace

void UserInfoPanel::Fields(engine::FieldVisitor& v) {
  v("fullNamePreviewText", fullNamePreviewText);
  v("emailPreviewText", emailPreviewText);
  v("inputFirstName", inputFirstName);
  v("inputLastName", inputLastName);
  v("inputCurrentPass", inputCurrentPass);
  v("inputNewPass1", inputNewPass1);
  v("inputNewPass2", inputNewPass2);
  v("infoPanel", infoPanel);
  v("updatePanel", updatePanel);
}

void UserInfoPanel::OnEnable() { Fill(); }

void UserInfoPanel::Fill() {
  auto* api = ServerAPI::Instance();
  const scooter::LocalUser* user = api ? api->LocalUser() : nullptr;
  // With no API or nobody signed in, the widgets keep what they already show.
  if (!user) return;
  if (fullNamePreviewText) fullNamePreviewText->text = user->First_name() + " " + user->Last_name();
  if (emailPreviewText) emailPreviewText->text = user->Email();
  if (inputFirstName) inputFirstName->SetTextWithoutNotify(user->First_name());
  if (inputLastName) inputLastName->SetTextWithoutNotify(user->Last_name());
}

void UserInfoPanel::UpdateAcc() {
  auto* ui = UIManager::Instance();
  if (ui) ui->ShowLoadingBarForLogin();
  std::string current = TextOf(inputCurrentPass);
  std::string new1 = TextOf(inputNewPass1);
  std::string new2 = TextOf(inputNewPass2);
  // Both new-password fields left empty keep the current password.
  if (new1.empty() && new2.empty()) new1 = new2 = current;
  // Filling in only one of the two new-password fields also ends here, before any request is made.
  if (new1 != new2) return OnUpdateFailed("Passwords do not match");

  auto* api = ServerAPI::Instance();
  if (!api) return OnUpdateFailed("Error");
  // The reply may come after the panel is gone, so the callbacks hold a Ptr and test it instead of
  // capturing this.
  engine::Ptr<UserInfoPanel> self(this);
  api->UpdateAccInfo(
      TextOf(inputFirstName), TextOf(inputLastName), current, new1,
      [self](const std::string& msg) {
        if (self) self->OnUserUpdated(msg);
      },
      [self](const std::string& msg) {
        if (self) self->OnUpdateFailed(msg);
      });
}

void UserInfoPanel::OnUserUpdated(const std::string&) {
  Fill();  // the preview shows the new names
  // Passwords do not linger in the form once they have done their work.
  for (auto* field : {inputCurrentPass.get(), inputNewPass1.get(), inputNewPass2.get()})
    if (field) field->SetTextWithoutNotify("");
  // Only success returns to the info view; a failure leaves the form open with its entries for
  // another try.
  if (updatePanel) updatePanel->SetActive(false);
  if (infoPanel) infoPanel->SetActive(true);
  if (auto* ui = UIManager::Instance()) {
    ui->ShowMessage("Info updated", 5);
    ui->HideLoadingBarLogin();
  }
}

void UserInfoPanel::OnUpdateFailed(const std::string&) {
  if (auto* ui = UIManager::Instance()) {
    ui->ShowMessage("Update failed", 5);
    ui->HideLoadingBarLogin();
  }
}

}  // namespace scooter
