// The account operations of ServerAPI: sign-in, sign-out, registration and account changes.
#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/UserSession.h"
#include "engine/device/Analytics.h"
#include "engine/json/JsonBuilder.h"
#include "engine/json/JsonNode.h"
#include "engine/text/TextCase.h"
#include "engine/text/TextEncoding.h"
#include "ui/BoolVariable.h"
#include "ui/GameEvent.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::JsonBuilder;

namespace {

// A refused sign-in is answered with a token this short or shorter.
constexpr size_t kMaxRefusedTokenLength = 20;

// The two-argument form leaves the token out, as sign-in and registration do. UpdateAccInfo passes
// one, which follows the parameters in the text.
std::string Command(const char* command, JsonBuilder parameters,
                    std::optional<std::string> token = std::nullopt) {
  return ServerAPI::CommandEnvelope(command, std::move(parameters), std::move(token))
      .ToStructuredText();
}

}  // namespace

void ServerAPI::LoginRequest(const std::string& login, const std::string& pass) {
  StartTask(LoginCoroutine(engine::TextCase::ToLowerInvariant(login), pass, true));
}

// The strings are taken by value because the coroutine outlives the LoginRequest call that started
// it. Each way out ends in LoginFailed or LoginSuccessful, and both take down the loading bar
// shown here.
engine::Task ServerAPI::LoginCoroutine(std::string login, std::string pass, bool withMessage) {
  if (auto* ui = UIManager::Instance()) ui->ShowLoadingBarForLogin();
  // This flag, not an empty answer, tells that no reply came. The failure callback is left empty,
  // so an HTTP error such as 500 also leaves it false and is reported as a missing connection.
  bool answered = false;
  std::string answer;
  std::string body =
      Command("login", JsonBuilder::Object().Set("login", login).Set("password", pass));
  co_await CallPostCommand(
      std::move(body),
      [&](const std::string& text) {
        answered = true;
        answer = text;
      },
      {}, false);
  if (!answered) {
    LoginFailed("Login Failed \nInternet connection is missing");
    co_return;
  }

  SaveLoad::SaveToFile(UserSession(login, pass), SaveLoad::DataFilename);
  auto doc = engine::JsonDocument::Parse(answer);
  // An answer that is not JSON gives an invalid node. Its token reads as an empty string, so the
  // length check below refuses it like a wrong password.
  engine::JsonNode root = doc ? doc->root() : engine::JsonNode();
  std::string answerToken = root.GetString("token");
  // The length is counted in code points rather than bytes. A token of 20 is refused and one of 21
  // is accepted.
  if (engine::TextEncoding::Utf8ToUtf32(answerToken).size() <= kMaxRefusedTokenLength) {
    LoginFailed("Login Failed \nWrong email address or password");
    co_return;
  }
  // The user has to be in place before LoginSuccessful runs, because the list loads it starts send
  // nothing while localUser is empty and take their token from it.
  localUser.emplace(root.GetInt("id"), answerToken, root.GetString("first_name"),
                    root.GetString("last_name"), login);
  logged = true;
  token = answerToken;
  LoginSuccessful(withMessage);
}

void ServerAPI::LoginSuccessful(bool withmessage) {
  if (loggenInBoolVal) loggenInBoolVal->SetValue(true);
  if (userChangedEvent) userChangedEvent->Raise();
  UIManager* ui = UIManager::Instance();
  if (ui) {
    ui->SwitchLoginToMyRackBtn();
    ui->HideLoginPanel();
    ui->HideloginOrRegisterPanel();
  }
  // The three loads run as tasks of their own, so the loading bar goes and the message appears
  // without waiting for their answers.
  LoadPublicList();
  LoadBestSellersList();
  LoadSavedList();
  if (ui) {
    ui->HideLoadingBarLogin();
    if (withmessage) ui->ShowMessage("Login Successful", 5);
  }
  engine::Analytics::LogEvent(engine::Analytics::EVENT_LOGIN);
}

void ServerAPI::LoginFailed(const std::string& msg) {
  if (auto* ui = UIManager::Instance()) {
    ui->HideLoadingBarLogin();
    ui->ShowMessage(msg, 5);
  }
}

void ServerAPI::LogoutRequest() {
  if (loggenInBoolVal) loggenInBoolVal->SetValue(false);
  if (userChangedEvent) userChangedEvent->Raise();
  SaveLoad::DeleteFile(SaveLoad::DataFilename);
  if (auto* ui = UIManager::Instance()) ui->Logout();
  logged = false;
  localUser.reset();
  token.clear();
}

// No token is sent and neither localUser nor the session record is touched, so a new user still
// has to sign in. The outcome reaches the caller only through the two callbacks.
void ServerAPI::RegisterNewUser(const std::string& fn, const std::string& ln,
                                const std::string& eml, const std::string& pswd,
                                CommandCallback onSuccess, CommandCallback onFail) {
  std::string body = Command("create_user", JsonBuilder::Object()
                                                .Set("first_name", fn)
                                                .Set("last_name", ln)
                                                .Set("email", eml)
                                                .Set("password", pswd));
  StartTask(CallPostCommand(std::move(body), std::move(onSuccess), std::move(onFail), true));
}

// Checks the current password against the stored session record before anything is sent. Without a
// signed-in user or a readable record, or with a wrong password, onFail runs before this method
// returns.
void ServerAPI::UpdateAccInfo(const std::string& fn, const std::string& ln, const std::string& ops,
                              const std::string& nps, CommandCallback onSuccess,
                              CommandCallback onFail) {
  UserSession session;
  if (!localUser || !SaveLoad::LoadFromFile(session, SaveLoad::DataFilename)) {
    if (onFail) onFail("Error");
    return;
  }
  if (!session.VerifySession(ops)) {
    if (onFail) onFail("Incorrect current password");
    return;
  }
  auto parameters = JsonBuilder::Object()
                        .Set("customer_id", std::to_string(localUser->Id()))
                        .Set("fields", JsonBuilder::Object()
                                           .Set("first_name", fn)
                                           .Set("last_name", ln)
                                           .Set("password", nps));
  // The token proves to the server that the change comes from the account's own user.
  std::string body = Command("update_user", std::move(parameters), token);
  // The names and the new password are captured by copy, since the reference parameters may be
  // gone when the answer arrives.
  auto updated = [this, fn, ln, nps, onSuccess = std::move(onSuccess)](const std::string& msg) {
    // A sign-out while the change was on its way leaves nobody to update.
    if (localUser) {
      // A copy is needed because emplace destroys the old user before it builds the new one from
      // these values.
      scooter::LocalUser before = *localUser;
      // The record must follow the new password, or the next UpdateAccInfo would refuse it as
      // incorrect.
      SaveLoad::SaveToFile(UserSession(before.Email(), nps), SaveLoad::DataFilename);
      localUser.emplace(before.Id(), before.Token(), fn, ln, before.Email());
    }
    if (onSuccess) onSuccess(msg);
  };
  StartTask(CallPostCommand(std::move(body), std::move(updated), std::move(onFail), true));
}

}  // namespace scooter
