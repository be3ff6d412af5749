#include "ui/UIManager.h"

#include <algorithm>

#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Application.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/InputField.h"
#include "ui/LanguageVariable.h"

namespace scooter {

using engine::Log;

namespace {
void SetShown(const engine::Ptr<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
}  // namespace

UIManager::UIManager() { mInstance = this; }

UIManager::~UIManager() {
  if (mInstance == this) mInstance = nullptr;
}

void UIManager::Fields(engine::FieldVisitor& v) {
  v("tutorialPanel", tutorialPanel);
  v("mainCamera", mainCamera);
  v("startLoadingPanel", startLoadingPanel);
  v("offerToLogIn", offerToLogIn);
  v("offerToShare", offerToShare);
  v("lastChangeWasMadeByUser", lastChangeWasMadeByUser);
  v("languageVariable", languageVariable);
  v("msgPanel", msgPanel);
  v("shareBtn", shareBtn);
  v("bestSellerList", bestSellerList);
  v("userGeneratedList", userGeneratedList);
  v("ownList", ownList);
  v("loadingBarConfigurator", loadingBarConfigurator);
  v("loadingBarLogin", loadingBarLogin);
  v("panel_LoginOrRegister", panel_LoginOrRegister);
  v("loginBtn", loginBtn);
  v("myRackBtn", myRackBtn);
  v("logoutBtn", logoutBtn);
  v("loginPanel", loginPanel);
  v("loginPanel2", loginPanel2);
  v("registerPanel", registerPanel);
}

scooter::UserSettings& UIManager::UserSettings() {
  if (!userSettings) userSettings = std::make_shared<scooter::UserSettings>();
  return *userSettings;
}

void UIManager::Start() {
  for (auto& list : {bestSellerList, userGeneratedList, ownList})
    if (list && list->GetChild(0)) list->GetChild(0)->SetActive(false);
  if (!mainCamera && scene()) mainCamera = scene()->FindDeep("Main Camera");

  if (SaveLoad::LoadFromFile(userSettings, SaveLoad::SettingsFilename)) {
    Log::Info("UIManager: settings loaded; the currency text comes with the price list");
    SetShown(tutorialPanel, false);
  } else {
    userSettings = std::make_shared<scooter::UserSettings>();
    Log::Info("UIManager: first run; the device currency comes with the price list, " +
              userSettings->currencyCode + " until then");
    SetShown(tutorialPanel, true);
  }
}

void UIManager::Update() {
  if (engine::Input::GetKey(engine::KeyCode::Escape)) engine::Application::Quit();
  if (!needShowMsg) return;
  if (!(animTimer > 0)) {
    ShowNextMsg();
    return;
  }
  animTimer -= engine::Time::deltaTime();
  float t = 1;
  if (animTimer > msgTimer - 0.2f)
    t = (msgTimer - animTimer) / 0.2f;
  else if (animTimer < 0.2f)
    t = animTimer / 0.2f;
  t = std::clamp(t, 0.0f, 1.0f);
  PlaceBanner(200 * (1 - t));
}

void UIManager::PlaceBanner(float y) {
  // The banner is a plain node until the widget toolkit gives it a rect.
  if (msgPanel) msgPanel->SetLocalPosition({0, y, 0});
}

void UIManager::ShowMessage(const std::string& msg, float time) {
  msgQueue.emplace_back(msg, time);
  if (!needShowMsg) ShowNextMsg();
  if (msg == "Saved successfully") Invoke([this] { ShowOfferToShare(); }, 2);
}

void UIManager::ShowNextMsg() {
  if (msgQueue.empty()) {
    needShowMsg = false;
    shownText_.clear();
    SetShown(msgPanel, false);
    return;
  }
  needShowMsg = true;
  SetShown(msgPanel, true);
  InfoMessage next = msgQueue.front();
  msgQueue.pop_front();
  msgTimer = next.showTime;
  animTimer = next.showTime;
  shownText_ = next.text;
  PlaceBanner(200);
  Log::Info("Message: " + next.text);
}

void UIManager::ShowLoadingBarForConfigurator() {
  ++configLoadingBarCounter;
  SetShown(loadingBarConfigurator, true);
}

void UIManager::HideLoadingBarConfigurator() {
  if (configLoadingBarCounter <= 0) {
    // A hide without its show would leave the counter below zero and the indicator up
    // after the next load; it is ignored.
    Log::Warning("HideLoadingBarConfigurator without a matching show; ignored");
    return;
  }
  if (configLoadingBarCounter == 1) SetShown(loadingBarConfigurator, false);
  --configLoadingBarCounter;
}

void UIManager::ShowLoadingBarForLogin() { SetShown(loadingBarLogin, true); }
void UIManager::HideLoadingBarLogin() { SetShown(loadingBarLogin, false); }
void UIManager::ShowStartLoadingPanel() { SetShown(startLoadingPanel, true); }
void UIManager::HideStartLoadingPanel() { SetShown(startLoadingPanel, false); }

void UIManager::SetupUI() {
  Log::Info("UIManager.SetupUI(): the category tabs and product buttons are not built yet");
  UpdatePriceList();
}

void UIManager::UpdatePriceList() {
  Log::Info("UIManager.UpdatePriceList(): the price list is not built yet");
}

void UIManager::UpdateActiveProducts() {
  Log::Info("UIManager.UpdateActiveProducts(): there are no product buttons yet");
}

void UIManager::ResetActiveProducts() {
  Log::Info("UIManager.ResetActiveProducts(): there are no product buttons yet");
}

void UIManager::ResetUndoRedoTrash() {
  Log::Info("UIManager.ResetUndoRedoTrash(): there are no undo, redo and clear buttons yet");
}

void UIManager::SwitchToPartsTab() {
  Log::Info("UIManager.SwitchToPartsTab(): there are no tabs yet");
}

void UIManager::UpdateIncompleteStatus(bool complete) {
  if (shareBtn) {
    SetShown(engine::Ptr<engine::Node>(shareBtn->FindChild("Img_Active")), complete);
    SetShown(engine::Ptr<engine::Node>(shareBtn->FindChild("Img_Inactive")), !complete);
  }
  if (complete && !offerToLogInHasBeenShown && lastChangeWasMadeByUser) {
    SetShown(offerToLogIn, true);
    offerToLogInHasBeenShown = true;
  }
}

void UIManager::ShowOfferToShare() { SetShown(offerToShare, true); }

// --- accounts

void UIManager::BtnLogin() {
  auto field = [this](const char* name) -> std::string {
    engine::Node* node =
        loginPanel ? loginPanel->Find(std::string("Panel_LoginForm/") + name) : nullptr;
    // The field itself, or the form row that holds it.
    auto* input = node ? node->GetComponentInChildren<engine::InputField>(true) : nullptr;
    return input ? input->text() : std::string();
  };
  if (auto* api = ServerAPI::Instance())
    api->LoginRequest(field("InputField_Username"), field("InputField_Password"));
  ShowLoadingBarForLogin();
}

void UIManager::SwitchLoginToMyRackBtn() {
  SetShown(loginBtn, false);
  SetShown(myRackBtn, true);
  SetShown(logoutBtn, true);
  // The own builds are on their way: "loading" instead of "no saves" in their list.
  engine::Node* listRoot = ownList.get();
  for (int i = 0; i < 3 && listRoot; ++i) listRoot = listRoot->parent();
  if (listRoot) {
    if (engine::Node* none = listRoot->FindDeep("Txt_NoSaves")) none->SetActive(false);
    if (engine::Node* loading = listRoot->FindDeep("Txt_LoadingSaves")) loading->SetActive(true);
  }
}

void UIManager::Logout() {
  SetShown(loginBtn, true);
  SetShown(myRackBtn, false);
  SetShown(logoutBtn, false);
}

void UIManager::HideLoginPanel() { SetShown(loginPanel, false); }
void UIManager::HideloginOrRegisterPanel() { SetShown(panel_LoginOrRegister, false); }
void UIManager::HideRegisterPanel() { SetShown(registerPanel, false); }

}  // namespace scooter
