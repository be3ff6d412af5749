/*
 * Runs the configurator's screen: builds the category tabs, product cards and price list from the
 * catalogue, keeps them in step with the selection in ProductsManager, and shows queued messages
 * in a sliding banner. Start loads or creates the user settings, whose language and currency the
 * labels and prices read. SetupUI needs the catalogue in ServerAPI to be filled first. Repeated
 * items are made by copying a template found at a fixed child position, which is switched on for
 * copying and hidden afterwards, so the order of children in the layout matters.
 */
#include "ui/UIManager.h"

#include <algorithm>
#include <map>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadImage.h"
#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/ShownPrice.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Analytics.h"
#include "engine/device/AndroidBridge.h"
#include "engine/device/Application.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/text/Collation.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "ui/ActiveTab.h"
#include "ui/BtnAddBrandToFilter.h"
#include "ui/BtnAddColorToFilter.h"
#include "ui/BtnAddProductFromCategory.h"
#include "ui/BtnChangeBackground.h"
#include "ui/BtnChangeBackgroundFromUrl.h"
#include "ui/BtnChangeProduct.h"
#include "ui/BtnChangeProductColor.h"
#include "ui/BtnChangeProductOption.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/BtnShowCategory.h"
#include "ui/BtnShowOptions.h"
#include "ui/LanguageVariable.h"
#include "ui/LocalizationData.h"
#include "ui/TMPLocalizer.h"
#include "view/BackgroundImage.h"
#include "view/CameraCtrl.h"

namespace scooter {

using engine::Log;

namespace {
// Accepts a layout reference that is not set, so callers need no check of their own.
void SetShown(const engine::Ptr<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

// White at full opacity when the action is available, at half opacity when not.
void ShowAvailable(const engine::Ptr<engine::Node>& button, bool available) {
  // Only the picture's colour changes; nothing here stops a tap on a dimmed button.
  if (!button) return;
  if (engine::Node* image = button->FindChild("Image"))
    if (auto* g = image->GetComponent<engine::Graphic>())
      g->color = engine::Vector4(1, 1, 1, available ? 1.0f : 0.5f);
}
}  // namespace

// The newest manager becomes the shared one. The destructor clears the pointer only while it is
// still its own, so destroying an older manager leaves a newer one in place.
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
  v("localizationData", localizationData);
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
  v("backgroundImage", backgroundImage);
  v("loadingBarConfigurator", loadingBarConfigurator);
  v("loadingBarLogin", loadingBarLogin);
  FieldsOfBuilds(v);
  v("buildTotalText", buildTotalText);
  v("priceListTotalText", priceListTotalText);
  v("currencyCodeText", currencyCodeText);
}

// Created with defaults on first use, so labels and prices can ask before Start has read the file.
// Start may put another object in its place, so the returned reference must not be kept across it.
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
  // Noted only when the layout starts with the screen up. Update then hides it once and clears the
  // flag, so a later ShowStartLoadingPanel is not undone there.
  startScreenUp_ = startLoadingPanel && startLoadingPanel->activeSelf();

  // Stored settings keep the tutorial hidden. Without them the currency is worked out from the
  // device and the tutorial is shown; this branch itself writes no file.
  if (SaveLoad::LoadFromFile(userSettings, SaveLoad::SettingsFilename)) {
    UpdateDeterminedCurrencyText();
    SetShown(tutorialPanel, false);
  } else {
    userSettings = std::make_shared<scooter::UserSettings>();
    UpdateISOCurrencySymbol();
    SetShown(tutorialPanel, true);
  }
  // Labels shown before the settings were read follow the stored language.
  if (languageVariable) languageVariable->SetValue(userSettings->preferredLanguage);
  // The loop walks a copy of the map, because a listener may add or remove others while it runs,
  // as labels do when they are enabled or disabled. A listener removed midway is still called in
  // this round.
  for (auto& [id, listener] : std::map(languageChanged)) listener(userSettings->preferredLanguage);
  RequestCustomOfTheWeek();
}

int UIManager::AddLanguageListener(std::function<void(LanguageCode)> listener) {
  // One above the highest id in use: with 1 and 3 taken, the next is 4. After the highest is
  // removed its number is given out again, so an id must be forgotten once its listener is
  // removed.
  int id = languageChanged.empty() ? 1 : languageChanged.rbegin()->first + 1;
  languageChanged[id] = std::move(listener);
  return id;
}

void UIManager::OnLanguageChaned() {
  scooter::UserSettings& settings = UserSettings();
  // The settings take the new value first, so the listeners and the saved file both get the same
  // language.
  if (languageVariable) settings.preferredLanguage = languageVariable->Value();
  for (auto& [id, listener] : std::map(languageChanged)) listener(settings.preferredLanguage);
  SaveLoad::SaveToFile(settings, SaveLoad::SettingsFilename);
}

void UIManager::Update() {
  if (engine::Input::GetKey(engine::KeyCode::Escape)) engine::Application::Quit();
  // The start-up screen shown by the layout gives way once the catalogue is read and the
  // first build has loaded.
  if (startScreenUp_ && ServerAPI::Instance() && ServerAPI::Instance()->startDataLoaded &&
      configLoadingBarCounter == 0) {
    HideStartLoadingPanel();
    startScreenUp_ = false;
  }
  if (!needShowMsg) return;
  // A message queued with a time of zero or less ends here on the next frame.
  if (!(animTimer > 0)) {
    ShowNextMsg();
    return;
  }
  animTimer -= engine::Time::deltaTime();
  // t tells how far the banner has slid in: it rises from 0 to 1 in the first 0.2 of the time and
  // falls back in the last 0.2. For a message of 2, with 1.9 left, t is 0.5 and the banner sits at
  // 100; in between it rests at 0. The clamp covers the last frame, where the timer has dropped
  // below zero.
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
  // With a RectTransform, y is an offset from the node's anchors; a plain node takes it as its
  // local position.
  if (auto* rect = msgPanel->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition({0, y});
  else
    msgPanel->SetLocalPosition({0, y, 0});
}

void UIManager::ShowMessage(const std::string& msg, float time) {
  msgQueue.emplace_back(msg, time);
  // While a message is up a new one only joins the queue, and Update brings it on when the current
  // one has run out.
  if (!needShowMsg) ShowNextMsg();
  // The match is on the exact text, so rewording or translating this message at its source would
  // stop the share offer from following it.
  if (msg == "Saved successfully") Invoke([this] { ShowOfferToShare(); }, 2);
}

// Takes the next message from the queue. When none is left it clears needShowMsg, which stops the
// animation in Update and lets the next ShowMessage start at once.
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
  // msgTimer keeps the full length while animTimer counts down; Update works out the slide from
  // the two.
  msgTimer = next.showTime;
  animTimer = next.showTime;
  shownText_ = next.text;
  if (engine::Node* label = msgPanel ? msgPanel->FindDeep("Txt_Msg") : nullptr)
    if (auto* text = label->GetComponent<engine::Text>()) text->text = next.text;
  // Starts where the slide in Update begins, so the banner does not appear in its resting place
  // for a frame.
  PlaceBanner(200);
  Log::Info("Message: " + next.text);
}

// Loads can overlap, so shows are counted. With two running, the first hide takes the counter from
// 2 to 1 and the bar stays; the second takes it to 0 and the bar goes. Update also waits for 0
// before it drops the start-up screen.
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

// Not counted, unlike the configurator's bar: one hide ends it, however many shows came before.
void UIManager::ShowLoadingBarForLogin() { SetShown(loadingBarLogin, true); }
void UIManager::HideLoadingBarLogin() { SetShown(loadingBarLogin, false); }
void UIManager::ShowStartLoadingPanel() { SetShown(startLoadingPanel, true); }
void UIManager::HideStartLoadingPanel() { SetShown(startLoadingPanel, false); }

void UIManager::SetupUI() {
  // The tabs must exist before the price list, whose rows look them up through CategoryTab to wire
  // their add buttons.
  GanerateCategories();
  UpdatePriceList();
}

std::vector<BtnChangeProduct*> UIManager::ProductButtons() const {
  if (!partsPanel) return {};
  // The argument includes cards on inactive nodes, so the panels of tabs that are not open are
  // kept up to date as well.
  return partsPanel->GetComponentsInChildren<BtnChangeProduct>(true);
}

void UIManager::UpdateActiveProducts() {
  Log::Info("UIManager.UpdateActiveProducts()");
  auto* pm = ProductsManager::Instance();
  for (BtnChangeProduct* btn : ProductButtons()) {
    // Each card is turned off first and on again only if the selection names it, so a choice that
    // was undone does not stay marked.
    if (btn->isActive) btn->SetActive(false);
    if (!pm) continue;
    if (btn->resetProduct && !pm->GetSelectedProductByCatID(btn->catId)) {
      // Nothing chosen in the category (its first pick was undone): the reset card is.
      btn->SetActive(true);
      UpdateOptionPanel(btn->OptionPanel(), btn->product);
      continue;
    }
    for (auto& selected : pm->selectedProducts) {
      // Compared by id, so a card matches even when it holds a different object for the same
      // product. A product chosen in the build may therefore light its card after a load or an
      // undo.
      if (!selected || !btn->product || selected->id != btn->product->id) continue;
      btn->SetActive(true);
      UpdateOptionPanel(btn->OptionPanel(), selected);
    }
  }
  UpdateUndoRedoBtns();
}

// Leaves only the reset cards active. It changes what is displayed; the selection in
// ProductsManager is not cleared here.
void UIManager::ResetActiveProducts() {
  Log::Info("UIManager.ResetActiveProducts()");
  BtnShowOptions::Hide();
  for (BtnChangeProduct* btn : ProductButtons()) {
    btn->ResetButton();
    btn->SetActive(btn->resetProduct);
  }
  auto* builder = ScooterBuilder::Instance();
  // Without a builder the build counts as incomplete.
  UpdateIncompleteStatus(builder && builder->CheckIfCurBuildCompleted());
}

void UIManager::UpdateUndoRedoBtns() {
  auto* pm = ProductsManager::Instance();
  if (!pm) return;
  const int actions = static_cast<int>(pm->lastUserActions.size());
  // With 3 actions, an undoIndex of 1 allows only undo, 2 and 3 allow both, and 4 allows only
  // redo. With no actions both are dimmed, whatever the index.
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
  // Must follow the undo, because it reads the selection that the undo leaves behind.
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

// Null when the camera or its control is missing; the callers then leave the view as it is.
CameraCtrl* UIManager::OrbitCamera() const {
  return mainCamera ? mainCamera->GetComponent<CameraCtrl>() : nullptr;
}

void UIManager::LockCameraView() {
  Log::Info("LockCameraView()");
  if (CameraCtrl* orbit = OrbitCamera()) {
    // Rotation is blocked and the view gets fixed targets. UnlockCameraView gives back only the
    // rotation, so the distance, angles and shift set here last until something such as
    // ResetCameraPos changes them.
    orbit->canRotate = false;
    orbit->wantDistance = 2.6f;
    orbit->wantedRotationAngleX = -224;
    orbit->wantedRotationAngleY = 9.4f;
    orbit->camShiftX = -0.0426f;
    orbit->camShiftY = 0.1225f;
  }
}

void UIManager::UnlockCameraView() {
  Log::Info("UnlockCameraView()");
  if (CameraCtrl* orbit = OrbitCamera()) orbit->canRotate = true;
}

// Does not touch canRotate, so resetting a locked view leaves it locked.
void UIManager::ResetCameraPos() {
  if (CameraCtrl* orbit = OrbitCamera()) {
    orbit->ResetShift();
    orbit->wantedRotationAngleX = -129;
    orbit->wantedRotationAngleY = 8;
    orbit->wantDistance = 2.6f;
  }
  engine::Analytics::LogEvent("reset_camera");
}

void UIManager::UpdateIncompleteStatus(bool complete) {
  if (shareBtn) {
    SetShown(engine::Ptr<engine::Node>(shareBtn->FindChild("Img_Active")), complete);
    SetShown(engine::Ptr<engine::Node>(shareBtn->FindChild("Img_Inactive")), !complete);
  }
  // The login offer needs a complete build whose last change came from the user, so a build
  // completed in another way does not raise it. The flag set below keeps later calls from offering
  // again.
  if (complete && !offerToLogInHasBeenShown && lastChangeWasMadeByUser) {
    SetShown(offerToLogIn, true);
    offerToLogInHasBeenShown = true;
  }
}

void UIManager::ShowOfferToShare() { SetShown(offerToShare, true); }

void UIManager::ChangeBackground(const std::string& url) {
  if (backgroundImage) backgroundImage->ChangeBackground(url);
}

void UIManager::ClearBackground(const engine::Color& color) {
  if (backgroundImage) backgroundImage->RemoveImage(color);
}

// --- the part picker

namespace {
// A null node gives null, so a lookup in a layout that lacks a part ends at the caller's check.
engine::Node* ChildAt(engine::Node* n, const char* path) { return n ? n->Find(path) : nullptr; }

// A copy of `original` appended under its own parent at scale 1.
engine::Node* CopyBeside(engine::Node& original) {
  engine::Node* copy = engine::Instantiate(original, original.parent());
  copy->SetLocalScale({1, 1, 1});
  return copy;
}

engine::Text* Label(engine::Node* n, const char* name) {
  engine::Node* child = n ? n->FindChild(name) : nullptr;
  return child ? child->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

// Makes one tab and one panel for each category, and in the panel one card for each of its
// products. It must run only once on a layout: the templates are taken as first children, and by
// the end a tab may stand in front of its template.
void UIManager::GanerateCategories() {
  Log::Info("GanerateCategories()");
  ServerAPI* api = ServerAPI::Instance();
  ProductsManager* selection = ProductsManager::Instance();
  engine::Node* tabTemplate = categoryBtnsParent ? categoryBtnsParent->GetChild(0) : nullptr;
  engine::Node* panelTemplate = categoryPanelsParent ? categoryPanelsParent->GetChild(0) : nullptr;
  if (!api || !tabTemplate || !panelTemplate) {
    Log::Error("GanerateCategories: the catalogue or the tab and panel templates are missing");
    return;
  }
  // Copies take over the active state, so both templates are on while they are copied and hidden
  // again at the end.
  tabTemplate->SetActive(true);
  panelTemplate->SetActive(true);
  const auto& categories = api->allCategories;
  // Runs backwards because each tab with a 3D model behind it is moved to the front. For A, B and
  // C, all with models, C goes first, then B before it, then A, which ends as A, B, C. Tabs
  // without a model stay behind those, in reverse order.
  for (auto c = categories.rbegin(); c != categories.rend(); ++c) {
    const std::shared_ptr<Category>& category = *c;
    if (selection) selection->CompatibilityUpdateNeeded()[category->id] = false;

    engine::Node* tab = CopyBeside(*tabTemplate);
    auto* tabButton = tab->GetComponent<BtnShowCategory>();
    if (tabButton) tabButton->SetName(GetCategoryFormatedName(category->name));

    engine::Node* panel = CopyBeside(*panelTemplate);
    if (auto* rect = panel->GetComponent<engine::RectTransform>()) {
      // With both offsets at zero the panel's edges lie exactly on its anchors, whatever offsets
      // the template had.
      rect->SetOffsetMin({0, 0});
      rect->SetOffsetMax({0, 0});
    }
    engine::Node* list = ChildAt(panel, "Scroll View/Viewport/Content");
    // Taken by position: the content must start with the reset card, followed by the card
    // template.
    engine::Node* resetCard = list ? list->GetChild(0) : nullptr;
    engine::Node* cardTemplate = list ? list->GetChild(1) : nullptr;
    if (!resetCard || !cardTemplate) {
      Log::Error("GanerateCategories: the panel template has no reset card and card template");
      continue;
    }
    if (auto* reset = resetCard->GetComponent<BtnChangeProduct>()) reset->catId = category->id;
    cardTemplate->SetActive(true);

    std::vector<int> brandIds;
    int withModel = 0;
    std::shared_ptr<Product> firstPictured;
    for (const auto& product : api->allProducts) {
      if (product->category != category->id) continue;
      engine::Node* card = CopyBeside(*cardTemplate);
      if (auto* button = card->GetComponent<BtnChangeProduct>()) button->SetProduct(product);
      // Keeps each brand once, in order of first appearance; GenerateBrandsList sorts them by name
      // afterwards.
      if (std::find(brandIds.begin(), brandIds.end(), product->brand_id) == brandIds.end())
        brandIds.push_back(product->brand_id);
      if (product->hasModel) ++withModel;
      // A product without a picture has the word "null" as its address. It still gets a card, but
      // loads nothing and cannot supply the tab's icon.
      if (product->primary_image != "null") {
        if (auto* picture = card->GetComponentInChildren<LoadImage>(true)) picture->Init(product);
        if (!firstPictured) firstPictured = product;
      }
    }
    cardTemplate->SetActive(false);

    GenerateBrandsList(brandIds,
                       ChildAt(panel, "Panel_BrandDropdown/Scroll View/Viewport/Content"));
    // A category without colours passes an empty list instead of skipping the call, so that its
    // entry template is still hidden.
    auto colours = api->allColors.find(category->id);
    GenerateColorList(
        colours != api->allColors.end() ? colours->second : std::vector<std::string>{},
        ChildAt(panel, "Panel_ColorDropdown/Scroll View/Viewport/Content"));

    if (tabButton) {
      tabButton->catPanel = panel;
      // CategoryTab finds a tab by this field and passes over tabs without it, such as one that
      // was never filled in.
      tabButton->category = category;
    }
    // The tab's icon is the first pictured product of its category.
    if (auto* icon = tab->GetComponentInChildren<LoadImage>(true); icon && firstPictured)
      icon->Init(firstPictured);
    panel->SetActive(false);

    if (withModel > 0) tab->SetAsFirstSibling();
    // The card template goes first in every list, so the filters start at the reset card.
    cardTemplate->SetAsFirstSibling();
    if (compatibilityUpdateMessage) compatibilityUpdateMessage->SetAsLastSibling();
  }
  // The panels were all left hidden above, so the first tab is opened as a tap would open it.
  if (engine::Node* first = categoryBtnsParent->GetChild(0))
    if (auto* tab = first->GetComponent<BtnShowCategory>()) tab->Onclick();
  tabTemplate->SetActive(false);
  panelTemplate->SetActive(false);
}

void UIManager::UpdateOptionPanel(engine::Node* optionPanel,
                                  const std::shared_ptr<Product>& product) {
  if (!optionPanel) return;
  engine::Node* toggle =
      optionPanel->parent() ? optionPanel->parent()->Find("Panel_FiltersAndOptions/Btn_ShowOptions")
                            : nullptr;
  const auto& option = product ? product->colorSizeOption : nullptr;
  // With no product, an id of 0 or fewer than two values there is nothing to choose, so the panel
  // and the button that opens it both go.
  if (!product || product->id == 0 || !option || !option->HasMoreThanOneOption()) {
    if (toggle) toggle->SetActive(false);
    optionPanel->SetActive(false);
    return;
  }
  optionPanel->SetActive(true);
  if (toggle) {
    toggle->SetActive(true);
    if (engine::Text* caption = Label(toggle, "Text_TMP")) caption->SetText(option->name);
  }
  engine::Node* list = optionPanel->GetChild(0);
  // The entries lie under the first child, its "Scroll View", and then two first children down. A
  // step that finds nothing passes null on, and the template check below ends the call.
  list = list ? list->FindChild("Scroll View") : nullptr;
  list = list ? list->GetChild(0) : nullptr;
  list = list ? list->GetChild(0) : nullptr;
  engine::Node* entryTemplate = list ? list->GetChild(0) : nullptr;
  if (!entryTemplate) return;
  // Old entries go at once, so they do not stand beside the new ones. Going from the end keeps the
  // remaining indexes valid, and stopping at 1 spares the template at 0.
  for (int i = list->childCount() - 1; i >= 1; --i) engine::DestroyImmediate(list->GetChild(i));
  entryTemplate->SetActive(true);
  for (const auto& value : option->values) {
    // A value whose sku is the word "null" gets no entry, so the list can be shorter than the
    // option's values.
    if (value->sku == "null") continue;
    engine::Node* entry = CopyBeside(*entryTemplate);
    if (engine::Text* name = Label(entry, "Text")) name->SetText(value->name);
    if (auto* chip = entry->GetComponent<BtnChangeProductColor>()) {
      chip->catId = product->category;
      chip->colorOptionValue = value;
    }
    // Compared by pointer: the entry is marked only if the chosen value is this very object, not
    // an equal copy.
    if (auto* look = entry->GetComponent<BtnChangeProductOption>())
      look->SetActive(product->selOptionValue == value);
  }
  entryTemplate->SetActive(false);
}

void UIManager::GenerateBrandsList(const std::vector<int>& brandIds, engine::Node* panel) {
  engine::Node* entryTemplate = panel ? panel->GetChild(0) : nullptr;
  ServerAPI* api = ServerAPI::Instance();
  if (!entryTemplate || !api) return;
  std::vector<std::shared_ptr<Brand>> brands;
  for (int id : brandIds) brands.push_back(api->GetBrand(id));
  // Uses the collation's order instead of raw byte order. The stable sort keeps brands with equal
  // names in the order their ids came in.
  std::stable_sort(brands.begin(), brands.end(), [](const auto& a, const auto& b) {
    return engine::Collation::Less(a->name, b->name);
  });
  entryTemplate->SetActive(true);
  for (const auto& brand : brands) {
    engine::Node* entry = CopyBeside(*entryTemplate);
    if (auto* button = entry->GetComponent<BtnAddBrandToFilter>()) button->brand = brand;
    if (engine::Text* name = Label(entry, "Text_TMP")) name->SetText(brand->name);
  }
  entryTemplate->SetActive(false);
}

void UIManager::GenerateColorList(const std::vector<std::string>& colors, engine::Node* panel) {
  engine::Node* entryTemplate = panel ? panel->GetChild(0) : nullptr;
  if (!entryTemplate) return;
  entryTemplate->SetActive(true);
  for (const auto& colour : colors) {
    engine::Node* entry = CopyBeside(*entryTemplate);
    if (auto* button = entry->GetComponent<BtnAddColorToFilter>()) button->SetData(colour);
  }
  entryTemplate->SetActive(false);
}

// Null when no tab belongs to the category, which is also the case before GanerateCategories has
// run.
BtnShowCategory* UIManager::CategoryTab(int categoryId) const {
  if (!categoryBtnsParent) return nullptr;
  for (auto& child : categoryBtnsParent->children())
    if (auto* tab = child->GetComponent<BtnShowCategory>();
        tab && tab->category && tab->category->id == categoryId)
      return tab;
  return nullptr;
}

void UIManager::UpdateCategoryCompality(int categoryId) {
  if (BtnShowCategory* tab = CategoryTab(categoryId); tab && tab->catPanel) {
    for (BtnChangeProduct* card : tab->catPanel->GetComponentsInChildren<BtnChangeProduct>(true)) {
      // The reset card stands for no product, so it stays usable whatever the compatibility.
      if (card->resetProduct) continue;
      // A card without a product takes the disabled branch too.
      if (card->product && card->product->is_compatible)
        card->ResetButton();
      else
        card->SetDisabled("Incompatible");
    }
  }
  Log::Info("Compatibility Update Ended");
  ProductsManager* selection = ProductsManager::Instance();
  if (!selection) return;
  auto& stale = selection->CompatibilityUpdateNeeded();
  // The message is lowered only while the category is marked as waiting, and the mark is cleared
  // right after. A second update for the same category therefore does not lower the count twice.
  if (auto it = stale.find(categoryId); it != stale.end() && it->second) {
    SetCompatibilityUpdateVisibility(false, categoryId);
    it->second = false;
  }
}

void UIManager::SetCompatibilityUpdateVisibility(bool b, int /*catID*/) {
  // Several categories can wait at once: with two open, the end of one leaves the count at 1 and
  // the message up. Each true must be matched by exactly one false.
  compatibilityrequestsCount += b ? 1 : -1;
  SetShown(compatibilityUpdateMessage, compatibilityrequestsCount > 0);
}

// Names outside the table come back unchanged: "Decks" gives "Deck", but "Wheels" stays "Wheels".
// AddPriceRow builds row names and translation keys from the result, so changing an entry changes
// those too.
std::string UIManager::GetCategoryFormatedName(const std::string& name) {
  static const std::map<std::string, std::string> singular = {
      {"Decks", "Deck"}, {"Headsets", "Headset"}, {"Forks", "Fork"},
      {"Bars", "Bar"},   {"Clamps", "Clamp"},
  };
  auto it = singular.find(name);
  return it != singular.end() ? it->second : name;
}

// --- accounts

void UIManager::BtnLogin() {
  // Reads a form field by its node name. A missing panel, row or input gives an empty string,
  // which is sent like typed text.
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
  // Climbs three levels from the list to the node that holds both labels. If the tree ends sooner,
  // the labels are left alone.
  for (int i = 0; i < 3 && listRoot; ++i) listRoot = listRoot->parent();
  if (listRoot) {
    if (engine::Node* none = listRoot->FindDeep("Txt_NoSaves")) none->SetActive(false);
    if (engine::Node* loading = listRoot->FindDeep("Txt_LoadingSaves")) loading->SetActive(true);
  }
}

// Turns only the buttons back; it ends no session itself and leaves the labels in the own list as
// they are.
void UIManager::Logout() {
  SetShown(loginBtn, true);
  SetShown(myRackBtn, false);
  SetShown(logoutBtn, false);
}

void UIManager::HideLoginPanel() { SetShown(loginPanel, false); }
void UIManager::HideloginOrRegisterPanel() { SetShown(panel_LoginOrRegister, false); }
void UIManager::HideRegisterPanel() { SetShown(registerPanel, false); }

// --- the price list and the currency

namespace {
void SetLabel(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}
}  // namespace

// Rebuilds the list from nothing on each call, with one row per category and the total. Children 0
// and 1 are kept, 1 being the row template, so the rows start at 2.
void UIManager::UpdatePriceList() {
  Log::Info("UpdatePriceList()");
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
  // An item without a price adds nothing, so the total covers only what has one, and rows reading
  // "On request" are left out of it. The currency token comes from the first price found.
  auto add = [&](const std::optional<ProductPrice>& price) {
    if (!price) return;
    total += price->amount;
    if (token.empty()) token = price->currency_token;
  };
  // The complete scooter counts once, as a whole. With the scooter at 500 and an added part at 40
  // the total is 540, whatever its own parts would cost singly.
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

  // When nothing had a price, the token is looked up in the catalogue, so that a total of 0 can
  // still carry one.
  if (token.empty()) token = ShownPrice::TokenOf(api->allProducts, currency);
  const std::string totalText = ShownPrice::Format({total, token, currency});
  // The English fallback already contains the total, while a translated text gets it from the
  // argument list through Format.
  TMPLocalizer::SetKey(buildTotalText.get(), "your_build_total", "Your build \u00B7 " + totalText,
                       {totalText});
  SetLabel(priceListTotalText.get(), totalText);
  SetLabel(currencyCodeText.get(), currency);
}

void UIManager::AddPriceRow(engine::Node& rowTemplate, int categoryId,
                            const std::string& categoryName,
                            const std::shared_ptr<Product>& product) {
  // UpdatePriceList hides the template after each rebuild, so it is switched on before copying, or
  // the new row would be hidden as well.
  rowTemplate.SetActive(true);
  engine::Node* row = CopyBeside(rowTemplate);
  const std::string name = GetCategoryFormatedName(categoryName);
  row->SetName(rowTemplate.name() + "_" + name);  // "Row_Deck": found by name in scripts
  // The singular name gives the key: "Deck" becomes "cat_deck", with "Deck" itself as the
  // fallback.
  TMPLocalizer::SetKey(Label(row, "Txt_Part"), "cat_" + TMPLocalizer::WordKey(name), name);
  engine::Node* nameNode = row->FindChild("Txt_Name");
  engine::Text* nameLabel = Label(row, "Txt_Name");
  SetLabel(nameLabel, "");
  // The add control is a child of the name node. An empty row therefore clears the label's text
  // and keeps the node active, since hiding it would hide the control too.
  engine::Node* addControl = nameNode ? nameNode->GetChild(0) : nullptr;
  if (addControl) {
    addControl->SetActive(false);
    if (auto* add = addControl->GetComponent<BtnAddProductFromCategory>())
      add->btnShowCategory = CategoryTab(categoryId);
  }
  engine::Node* remove = row->FindChild("Panel_Remove");
  if (remove) remove->SetActive(false);

  // An empty row ends here with only its add control on; a filled row goes on to show the product
  // and its remove button.
  if (!product) {
    if (addControl) {
      addControl->SetActive(true);
      if (engine::Node* label = addControl->GetChild(0))
        TMPLocalizer::SetKey(label->GetComponent<engine::Text>(),
                             "add_" + TMPLocalizer::WordKey(name), "Add " + name);
    }
    return;
  }
  SetLabel(nameLabel, product->name);
  SetLabel(Label(row, "Txt_Variant"),
           product->selOptionValue ? product->selOptionValue->name : std::string());
  auto price = ShownPrice::Of(*product, UserSettings().currencyCode);
  if (price)
    SetLabel(Label(row, "Txt_Price"), ShownPrice::Format(*price));
  else
    TMPLocalizer::SetKey(Label(row, "Txt_Price"), "on_request", "On request");
  if (remove) {
    remove->SetActive(true);
    if (auto* button = remove->GetComponentInChildren<engine::Button>(true)) {
      // Drops whatever listeners the copy brought along, so one tap runs one removal. The new
      // listener holds a shared pointer, which keeps the product alive as long as the listener
      // exists.
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, product] { RemoveFromPriceList(product); });
    }
  }
}

void UIManager::RemoveFromPriceList(const std::shared_ptr<Product>& product) {
  // The selection is cleared first; the picker is then brought into line through the reset card of
  // the same category, whose siblings are switched off.
  if (auto* selection = ProductsManager::Instance()) selection->ResetProduct(product->category);
  for (BtnChangeProduct* card : ProductButtons()) {
    if (!card->resetProduct || card->catId != product->category) continue;
    card->DeactivateSiblings();
    UpdateOptionPanel(card->OptionPanel(), card->product);
    break;
  }
}

void UIManager::UpdateISOCurrencySymbol() {
  scooter::UserSettings& settings = UserSettings();
  // AUD stands unless the device's locale leads to a currency listed in availableCurrencies. A
  // valid code that is not in the list leaves AUD in place without a warning.
  settings.currencyCode = "AUD";
  engine::AndroidBridge& bridge = engine::AndroidBridge::Instance();
  engine::JavaResult locale = bridge.CallStatic("java.util.Locale", "getDefault");
  // A failed step hands its result on instead of making the next call, so the single check below
  // covers all three and reports the first failure. Java's Currency gives its ISO code as text,
  // such as "EUR".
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
    TMPLocalizer::SetKey(
        currencyDeterminedText.get(), "currency_is_set",
        "Your currency is set to " + UserSettings().currencyCode + ".\nDo you want to change it?",
        {UserSettings().currencyCode});
}

void UIManager::SetCurrenyCodeManually(const std::string& currencyCode) {
  scooter::UserSettings& settings = UserSettings();
  // Stored before the redraws, because UpdatePriceList and the label read the code from the
  // settings; the two static updates get it as an argument.
  settings.currencyCode = currencyCode;
  settings.currencySubmited = true;
  SaveLoad::SaveToFile(settings, SaveLoad::SettingsFilename);
  UpdateDeterminedCurrencyText();
  UpdatePriceList();
  BtnChangeProduct::UpdateAllPrices(currencyCode);
  BtnLoadConfuration::UpdateAllPrices(currencyCode);
}

// ---------------------------------------------------------------- backgrounds

void UIManager::GenerateBackgrounds(const std::vector<Background>& backgrounds) {
  Log::Info("GenerateBackgrounds");
  Log::Info(std::to_string(backgrounds.size()));
  // The template is the fifth child, so a shorter list has none and nothing is generated. Each
  // call appends its copies after what is already there.
  if (!backgroundsList || backgroundsList->childCount() < 5) return;
  engine::Node* templ = backgroundsList->GetChild(4);
  templ->SetActive(true);
  for (const Background& b : backgrounds) {
    engine::Node* copy = engine::Instantiate(*templ, backgroundsList.get());
    copy->SetLocalScale(engine::Vector3(1, 1, 1));
    if (engine::Node* label = copy->FindChild("Txt_Name"))
      if (auto* text = label->GetComponent<engine::Text>()) text->SetText(b.name);
    if (auto* btn = copy->GetComponent<BtnChangeBackgroundFromUrl>()) {
      btn->Deactivate();
      // The button gets the large picture to put behind the scooter, while the loader below
      // fetches the normal one for the list entry.
      btn->url = b.image_large;
    }
    // The loader is added to each copy and gets its target images before Init is called. A target
    // that the layout lacks stays unset.
    auto* loader = copy->AddComponent<LoadImage>();
    if (engine::Node* image = copy->FindChild("Image"))
      loader->image = image->GetComponent<engine::Image>();
    if (engine::Node* active = copy->FindChild("Img_Active"))
      if (engine::Node* second = active->FindChild("Img_Active (2)"))
        loader->image2 = second->GetComponent<engine::Image>();
    loader->Init(b.image_normal);
  }
  templ->SetActive(false);
}

// Covers both kinds of background button, so choosing one kind can also clear the mark on the
// other.
void UIManager::DeactivateBackgroundButtons(engine::Node* parent) {
  if (!parent) return;
  for (auto* b : parent->GetComponentsInChildren<BtnChangeBackground>(true)) b->Deactivate();
  for (auto* b : parent->GetComponentsInChildren<BtnChangeBackgroundFromUrl>(true)) b->Deactivate();
}

}  // namespace scooter
