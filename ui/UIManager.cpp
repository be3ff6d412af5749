#include "ui/UIManager.h"

#include <algorithm>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/SaveLoad.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Analytics.h"
#include "engine/device/Application.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "ui/ActiveTab.h"
#include "ui/BtnChangeProduct.h"
#include "ui/BtnShowOptions.h"
#include "ui/LanguageVariable.h"

namespace scooter {

using engine::Log;

namespace {
void SetShown(const engine::Ptr<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// White at full opacity when the action is available, at half opacity when not.
void ShowAvailable(const engine::Ptr<engine::Node>& button, bool available) {
  if (!button) return;
  if (engine::Node* image = button->FindChild("Image"))
    if (auto* g = image->GetComponent<engine::Graphic>())
      g->color = engine::Vector4(1, 1, 1, available ? 1.0f : 0.5f);
}
}  // namespace

UIManager::UIManager() { mInstance = this; }

UIManager::~UIManager() {
  if (mInstance == this) mInstance = nullptr;
}

void UIManager::Fields(engine::FieldVisitor& v) {
  v("tutorialPanel", tutorialPanel);
  v("partsTabToResetAR", partsTabToResetAR);
  v("mainCamera", mainCamera);
  v("panel_LoginOrRegister", panel_LoginOrRegister);
  v("startLoadingPanel", startLoadingPanel);
  v("categoryBtnsParent", categoryBtnsParent);
  v("categoryPanelsParent", categoryPanelsParent);
  v("partsPanel", partsPanel);
  v("offerToLogIn", offerToLogIn);
  v("offerToShare", offerToShare);
  v("savesAreLoading", savesAreLoading);
  v("compatibilityUpdateMessage", compatibilityUpdateMessage);
  v("CustomOfTheWeekButton", CustomOfTheWeekButton);
  v("currencyDeterminedText", currencyDeterminedText);
  v("lastChangeWasMadeByUser", lastChangeWasMadeByUser);
  v("availableCurrencies", availableCurrencies);
  v("languageVariable", languageVariable);
  v("msgPanel", msgPanel);
  v("shareBtn", shareBtn);
  v("priceList", priceList);
  v("backgroundsList", backgroundsList);
  v("bestSellerList", bestSellerList);
  v("userGeneratedList", userGeneratedList);
  v("ownList", ownList);
  v("loginBtn", loginBtn);
  v("myRackBtn", myRackBtn);
  v("logoutBtn", logoutBtn);
  v("saveInput", saveInput);
  v("btnSaveInactive", btnSaveInactive);
  v("btnSaveActive", btnSaveActive);
  v("saveInput2", saveInput2);
  v("btnSaveInactive2", btnSaveInactive2);
  v("btnSaveActive2", btnSaveActive2);
  v("overwriteSaveDialog", overwriteSaveDialog);
  v("overwriteSaveDialog2", overwriteSaveDialog2);
  v("deleteConfigDialog", deleteConfigDialog);
  v("loginPanel", loginPanel);
  v("loginPanel2", loginPanel2);
  v("registerPanel", registerPanel);
  v("btnUndo", btnUndo);
  v("btnRedo", btnRedo);
  v("btnClear", btnClear);
  v("loadingBarConfigurator", loadingBarConfigurator);
  v("loadingBarLogin", loadingBarLogin);
}

scooter::UserSettings& UIManager::UserSettings() {
  if (!userSettings) userSettings = std::make_shared<scooter::UserSettings>();
  return *userSettings;
}

void UIManager::Start() {
  for (auto& list : {bestSellerList, userGeneratedList, ownList})
    if (list && list->GetChild(0)) list->GetChild(0)->SetActive(false);
  ShowAvailable(btnRedo, false);
  ShowAvailable(btnUndo, false);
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
  if (!msgPanel) return;
  if (auto* rect = msgPanel->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({0, y});
  else
    msgPanel->SetLocalPosition({0, y, 0});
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
  if (engine::Node* label = msgPanel ? msgPanel->FindDeep("Txt_Msg") : nullptr)
    if (auto* text = label->GetComponent<engine::Text>()) text->text = next.text;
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

void UIManager::UpdateOptionPanel(engine::Node*, const std::shared_ptr<Product>&) {
  Log::Info("UIManager.UpdateOptionPanel(): the option lists are not built yet");
}

std::vector<BtnChangeProduct*> UIManager::ProductButtons() const {
  if (!partsPanel) return {};
  return partsPanel->GetComponentsInChildren<BtnChangeProduct>(true);
}

void UIManager::UpdateActiveProducts() {
  Log::Info("UIManager.UpdateActiveProducts()");
  auto* pm = ProductsManager::Instance();
  for (BtnChangeProduct* btn : ProductButtons()) {
    if (btn->isActive) btn->SetActive(false);
    if (!pm) continue;
    for (auto& selected : pm->selectedProducts) {
      if (!selected || !btn->product || selected->id != btn->product->id) continue;
      btn->SetActive(true);
      // button, list content, viewport, scroll view, category panel
      engine::Node* categoryPanel = btn->node();
      for (int i = 0; i < 4 && categoryPanel; ++i) categoryPanel = categoryPanel->parent();
      if (categoryPanel) UpdateOptionPanel(categoryPanel->FindChild("Panel_Options"), selected);
    }
  }
  UpdateUndoRedoBtns();
}

void UIManager::ResetActiveProducts() {
  Log::Info("UIManager.ResetActiveProducts()");
  BtnShowOptions::HideAll();
  for (BtnChangeProduct* btn : ProductButtons()) {
    btn->ResetButton();
    btn->SetActive(btn->resetProduct);
  }
  auto* builder = ScooterBuilder::Instance();
  UpdateIncompleteStatus(builder && builder->CheckIfCurBuildCompleted());
}

void UIManager::UpdateUndoRedoBtns() {
  auto* pm = ProductsManager::Instance();
  if (!pm) return;
  const int actions = static_cast<int>(pm->lastUserActions.size());
  ShowAvailable(btnRedo, pm->undoIndex >= 2 && actions > 0);
  ShowAvailable(btnUndo, pm->undoIndex <= actions && actions > 0);
  ShowAvailable(btnClear, !pm->selectedProducts.empty());
}

void UIManager::ResetUndoRedoTrash() {
  Log::Info("UIManager.ResetUndoRedoTrash()");
  UpdateUndoRedoBtns();
}

void UIManager::BtnUndo() {
  if (auto* pm = ProductsManager::Instance()) pm->DoUndo();
  UpdateActiveProducts();
  engine::Analytics::LogEvent("btn_undo");
}

void UIManager::BtnRedo() {
  if (auto* pm = ProductsManager::Instance()) pm->DoRedo();
  UpdateActiveProducts();
  engine::Analytics::LogEvent("btn_redo");
}

void UIManager::SwitchToPartsTab() {
  Log::Info("UIManager.SwitchToPartsTab()");
  if (partsTabToResetAR) partsTabToResetAR->Onclick();
}

void UIManager::LockCameraView() {
  Log::Info("LockCameraView()");
  Log::Info("UIManager.LockCameraView(): the orbit camera is not built yet");
}

void UIManager::UnlockCameraView() {
  Log::Info("UnlockCameraView()");
  Log::Info("UIManager.UnlockCameraView(): the orbit camera is not built yet");
}

void UIManager::ResetCameraPos() {
  Log::Info("UIManager.ResetCameraPos(): the orbit camera is not built yet");
  engine::Analytics::LogEvent("reset_camera");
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

}  // namespace scooter
