/*
 * Hands the typed credentials to ServerAPI and puts up the login loading bar.
 */
#include "ui/BtnLogin.h"

#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/InputField.h"
#include "ui/UIManager.h"

namespace scooter {

void BtnLogin::Fields(engine::FieldVisitor& v) {
  v("username", username);
  v("password", password);
}

void BtnLogin::OnClick() {
  // A field that isn't set is sent as an empty string, the same as one left blank.
  if (auto* api = ServerAPI::Instance())
    api->LoginRequest(username ? username->text() : "", password ? password->text() : "");
  if (auto* ui = UIManager::Instance()) ui->ShowLoadingBarForLogin();
}

}  // namespace scooter
