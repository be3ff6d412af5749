#include "ui/UIManager.h"

#include <algorithm>

#include "assembly/ProductsManager.h"
#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/ShownPrice.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Application.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Text.h"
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
  v("priceList", priceList);
  v("currencyDeterminedText", currencyDeterminedText);
  v("availableCurrencies", availableCurrencies);
  v("buildTotalText", buildTotalText);
  v("priceListTotalText", priceListTotalText);
  v("currencyCodeText", currencyCodeText);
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
    UpdateDeterminedCurrencyText();
    SetShown(tutorialPanel, false);
  } else {
    userSettings = std::make_shared<scooter::UserSettings>();
    UpdateISOCurrencySymbol();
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

// --- the price list and the currency

namespace {
engine::Text* Label(engine::Node* n, std::string_view name) {
  engine::Node* child = n ? n->FindChild(name) : nullptr;
  return child ? child->GetComponent<engine::Text>() : nullptr;
}
void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

void UIManager::UpdatePriceList() {
  if (!priceList) return;
  // Rows go at the end of the frame; hidden now, so the old and new rows never show together.
  for (int i = priceList->childCount() - 1; i >= 2; --i) {
    engine::Node* row = priceList->GetChild(i);
    row->SetActive(false);
    engine::Destroy(row);
  }
  ServerAPI* api = ServerAPI::Instance();
  engine::Node* rowTemplate = priceList->GetChild(1);
  if (!api || api->allCategories.empty() || !rowTemplate) return;
  ProductsManager* selection = ProductsManager::Instance();
  std::shared_ptr<Configuration> complete = selection ? selection->completeScooter : nullptr;
  const std::string& currency = UserSettings().currencyCode;

  float total = 0;
  std::string token;
  auto add = [&](const std::optional<ProductPrice>& price) {
    if (!price) return;
    total += price->amount;
    if (token.empty()) token = price->currency_token;
  };
  if (complete) add(ShownPrice::Of(*complete, currency));

  for (auto& category : api->allCategories) {
    std::shared_ptr<Product> product =
        selection ? selection->GetSelectedProductByCatID(category->id) : nullptr;
    // The complete scooter's own parts are in its price; they offer "Add" like empty rows.
    if (product && selection->IsPartOfComplete(product->id)) product = nullptr;
    AddPriceRow(*rowTemplate, category->id, category->name, product);
    if (product) add(ShownPrice::Of(*product, currency));
  }
  rowTemplate->SetActive(false);

  const std::string totalText = ShownPrice::Format({total, token, currency});
  SetLabel(buildTotalText.get(), "Your build \u00B7 " + totalText);
  SetLabel(priceListTotalText.get(), totalText);
  SetLabel(currencyCodeText.get(), currency);
}

void UIManager::AddPriceRow(engine::Node& rowTemplate, int categoryId,
                            const std::string& categoryName,
                            const std::shared_ptr<Product>& product) {
  rowTemplate.SetActive(true);
  engine::Node* row = engine::Instantiate(rowTemplate, rowTemplate.parent());
  row->SetLocalScale({1, 1, 1});
  const std::string name = GetCategoryFormatedName(categoryName);
  SetLabel(Label(row, "Txt_Part"), name);
  engine::Node* nameNode = row->FindChild("Txt_Name");
  SetLabel(Label(row, "Txt_Name"), "");
  engine::Node* addControl = nameNode ? nameNode->GetChild(0) : nullptr;
  if (addControl) {
    addControl->SetActive(false);
    if (auto* add = addControl->GetComponent<BtnAddProductFromCategory>())
      add->btnShowCategory = CategoryTab(categoryId);
  }
  engine::Node* remove = row->FindChild("Panel_Remove");
  if (remove) remove->SetActive(false);

  if (!product) {
    if (addControl) {
      addControl->SetActive(true);
      if (engine::Node* label = addControl->GetChild(0))
        SetLabel(label->GetComponent<engine::Text>(), "Add " + name);
    }
    return;
  }
  SetLabel(Label(row, "Txt_Name"), product->name);
  SetLabel(Label(row, "Txt_Variant"),
           product->selOptionValue ? product->selOptionValue->name : std::string());
  auto price = ShownPrice::Of(*product, UserSettings().currencyCode);
  SetLabel(Label(row, "Txt_Price"), price ? ShownPrice::Format(*price) : "Price on request");
  if (remove) {
    remove->SetActive(true);
    if (auto* button = remove->GetComponentInChildren<engine::Button>(true)) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, product] { RemoveFromPriceList(product); });
    }
  }
}

void UIManager::RemoveFromPriceList(const std::shared_ptr<Product>& product) {
  if (auto* selection = ProductsManager::Instance()) selection->ResetProduct(product->category);
  if (!partsPanel) return;
  for (BtnChangeProduct* card : partsPanel->GetComponentsInChildren<BtnChangeProduct>(true)) {
    if (!card->resetProduct || card->catId != product->category) continue;
    card->DeactivateSiblings();
    engine::Node* categoryPanel = card->node();
    for (int i = 0; i < 4 && categoryPanel; ++i) categoryPanel = categoryPanel->parent();
    if (categoryPanel) UpdateOptionPanel(categoryPanel->FindChild("Panel_Options"), card->product);
    break;
  }
}

void UIManager::UpdateISOCurrencySymbol() {
  scooter::UserSettings& settings = UserSettings();
  settings.currencyCode = "AUD";
  engine::AndroidBridge& bridge = engine::AndroidBridge::Instance();
  engine::JavaResult locale = bridge.CallStatic("java.util.Locale", "getDefault");
  engine::JavaResult currency =
      locale.ok() ? bridge.CallStatic("java.util.Currency", "getInstance", {locale.value}) : locale;
  engine::JavaResult code = currency.ok() ? bridge.Call(currency.AsObject(), "toString") : currency;
  if (!code.ok()) {
    Log::Warning("UpdateISOCurrencySymbol: the device's locale has no currency (" + code.exception +
                 "); AUD");
  } else if (std::find(availableCurrencies.begin(), availableCurrencies.end(), code.AsString()) !=
             availableCurrencies.end()) {
    settings.currencyCode = code.AsString();
  }
  UpdateDeterminedCurrencyText();
}

void UIManager::UpdateDeterminedCurrencyText() {
  if (currencyDeterminedText)
    currencyDeterminedText->SetText("Your currency is set to " + UserSettings().currencyCode +
                                    ".\nDo you want to change it?");
}

void UIManager::SetCurrenyCodeManually(const std::string& currencyCode) {
  scooter::UserSettings& settings = UserSettings();
  settings.currencyCode = currencyCode;
  settings.currencySubmited = true;
  SaveLoad::SaveToFile(settings, SaveLoad::SettingsFilename);
  UpdateDeterminedCurrencyText();
  UpdatePriceList();
  BtnChangeProduct::UpdateAllPrices(currencyCode);
  BtnLoadConfuration::UpdateAllPrices(currencyCode);
}

}  // namespace scooter
