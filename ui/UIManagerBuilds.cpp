// UIManager: the build lists, the save, overwrite and delete dialogs and the build of the week.
#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadImage.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/BuildListRow.h"
#include "ui/LibraryPanel.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::Log;

namespace {

// An unset node is skipped, so the save and delete dialogs work with whichever of their nodes the
// scene has wired up.
void SetShown(const engine::Ptr<engine::Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

std::string TextOf(const engine::Ptr<engine::InputField>& field) {
  return field ? field->text() : std::string();
}

// Counts characters, not bytes. "\xC3\xA9" is one character in two bytes, so measuring the
// string's size would let it through a two-character minimum.
size_t Characters(const std::string& s) { return engine::TextEncoding::Utf8ToUtf32(s).size(); }

// The selection as a save sends it: the products in selection order and their ids.
struct SelectionToSave {
  std::vector<std::shared_ptr<Product>> products;
  std::vector<int> ids;
};

// Copies the selected list, so the save works on its own vectors while the product objects stay
// shared. A null product gets id 0 instead of being skipped, which keeps ids[i] matched to
// products[i]. Without a ProductsManager both lists are empty.
SelectionToSave CurrentSelection() {
  SelectionToSave s;
  if (auto* selection = ProductsManager::Instance()) s.products = selection->selectedProducts;
  for (auto& p : s.products) s.ids.push_back(p ? p->id : 0);
  return s;
}

}  // namespace

void UIManager::FieldsOfBuilds(engine::FieldVisitor& v) {
  v("libraryPanel", libraryPanel);
  v("customOfTheWeekWait", customOfTheWeekWait);
}

// --- the lists

void UIManager::GeneratePublicList() {
  if (auto* api = ServerAPI::Instance())
    GenerateConfigurationList2(userGeneratedList.get(), api->list_configs_public);
}

void UIManager::GenerateBestSellersList() {
  if (auto* api = ServerAPI::Instance())
    GenerateConfigurationList2(bestSellerList.get(), api->list_configs_best_sellers);
}

// Rebuilds the entries, then updates the two captions that sit on the page outside the list.
// Without a list or a page above it, the captions are left as they are.
void UIManager::GenerateOwnList() {
  auto* api = ServerAPI::Instance();
  if (!api) return;
  GenerateConfigurationList2(ownList.get(), api->list_configs_own);
  engine::Node* page = ownList ? ownList->parent() : nullptr;
  // With the first parent() above, this climbs three levels: Content to Viewport, to Scroll, to
  // the page. Moving the list to another depth in the layout means changing this count, or the
  // captions are not found.
  for (int i = 0; i < 2 && page; ++i) page = page->parent();
  if (!page) return;
  if (engine::Node* none = page->FindDeep("Txt_NoSaves"))
    none->SetActive(api->list_configs_own.empty());
  if (engine::Node* loading = page->FindDeep("Txt_LoadingSaves")) loading->SetActive(false);
}

void UIManager::GenerateLibraryList() {
  if (auto* api = ServerAPI::Instance(); api && libraryPanel)
    libraryPanel->GenerateItems(api->list_configs_library);
}

void UIManager::GenerateConfigurationList2(
    engine::Node* panel, const std::vector<std::shared_ptr<Configuration>>& configs) {
  // Child 0 serves as the template for the entries, so a panel without children cannot be filled.
  if (!panel || !panel->GetChild(0)) return;
  // Stops at 1 to keep the template. Counting down leaves the lower indexes valid even if a child
  // drops out of the panel as it is destroyed.
  for (int i = panel->childCount() - 1; i >= 1; --i) engine::Destroy(panel->GetChild(i));
  engine::Node* entryTemplate = panel->GetChild(0);
  entryTemplate->SetActive(false);
  // The lambda holds its own copies of the API pointer and the currency code, because a row may
  // call it after this function has returned. Capturing locals by reference would leave it reading
  // dead variables.
  auto make = [api = ServerAPI::Instance(), currency = UserSettings().currencyCode](
                  engine::Node* copy, const std::shared_ptr<Configuration>& build) {
    if (auto* entry = copy->GetComponent<BtnLoadConfuration>()) {
      entry->config = build;
      entry->SetName(build->name);
      entry->UpdatePrice(currency);
    }
    if (auto* picture = copy->GetComponentInChildren<LoadImage>(true); picture && api)
      picture->Init(api->GetConfigurationImageUrl(*build));
  };
  // A row of the Builds page makes its entries as they scroll into view.
  if (auto* row = panel->GetComponent<BuildListRow>()) {
    // The row takes over from here. Falling through to the loop below would create an entry for
    // each build at once.
    row->Show(configs, make);
    return;
  }
  for (auto& build : configs) {
    engine::Node* copy = engine::Instantiate(*entryTemplate, panel);
    copy->SetLocalScale({1, 1, 1});
    // The copy is taken from a template that was just hidden, so it has to be switched on before
    // it can be seen.
    copy->SetActive(true);
    make(copy, build);
  }
}

// --- the build of the week

void UIManager::SetCustomOfTheWeekConfiguration(
    std::shared_ptr<Configuration> configurationoftheweek) {
  if (!CustomOfTheWeekButton) return;
  auto* entry = CustomOfTheWeekButton->GetComponent<BtnLoadConfuration>();
  if (!entry) return;
  // The build is stored before the button is enabled, so a button enabled here already has its
  // entry filled.
  entry->config = std::move(configurationoftheweek);
  CustomOfTheWeekButton->SetInteractable(true);
}

void UIManager::RequestCustomOfTheWeek() {
  auto* api = ServerAPI::Instance();
  if (!CustomOfTheWeekButton || !api) return;
  // If the list came in earlier the button works at once. Otherwise it stays disabled until
  // SetCustomOfTheWeekConfiguration enables it.
  CustomOfTheWeekButton->SetInteractable(api->CustomOfTheWeekLoaded());
  api->StartTask(api->LoadCustomOfTheWeek());
}

void UIManager::OnCustomOfTheWeekClick() {
  // This show is paired with the hide in the task's Release guard. The indicator is counted, so
  // adding another hide or dropping this show would upset the count for other users of it.
  ShowLoadingBarForConfigurator();
  StartTask(LoadCustomOfTheWeekTask());
}

engine::Task UIManager::LoadCustomOfTheWeekTask() {
  // The list comes only from the server's answer, which may never arrive: the wait is
  // bounded, and the indicator is released however it ends.
  struct Release {
    // The destructor runs at the early co_return, at the normal end, and also if the coroutine is
    // destroyed while suspended.
    UIManager* ui;
    ~Release() { ui->HideLoadingBarConfigurator(); }
  } release{this};
  float waited = 0;
  // Looks the API up on each call instead of keeping a pointer, because the coroutine is suspended
  // between calls.
  auto loaded = [] {
    return ServerAPI::Instance() && ServerAPI::Instance()->CustomOfTheWeekLoaded();
  };
  // Polls every half second, so the limit is rounded up to the next half: a wait of 3 gives six
  // pauses, and 1.2 gives three, ending at 1.5. A list that is already loaded skips the loop
  // entirely.
  while (!loaded() && waited < customOfTheWeekWait) {
    co_await engine::Seconds{0.5f};
    waited += 0.5f;
  }
  auto* api = ServerAPI::Instance();
  // Reached after a timeout, but also when an answer did arrive with no build in it. Both leave
  // the current build untouched, and front() below needs a non-empty list.
  if (!api || api->list_configs_customoftheweek.empty()) {
    Log::Warning("OnCustomOfTheWeekClick: no build of the week arrived");
    co_return;
  }
  if (auto* builder = ScooterBuilder::Instance())
    builder->LoadConfiguration(*api->list_configs_customoftheweek.front());
  // Loading replaces the selection, so the highlighted product cards have to be brought in line
  // with it.
  UpdateActiveProducts();
}

// --- the save dialogs

void UIManager::SaveInputOnChange() {
  bool tooShort = Characters(TextOf(saveInput)) < 2;
  SetShown(btnSaveInactive, tooShort);
  SetShown(btnSaveActive, !tooShort);
}

void UIManager::SaveInputOnChange2() {
  bool tooShort = Characters(TextOf(saveInput2)) < 2;
  SetShown(btnSaveInactive2, tooShort);
  SetShown(btnSaveActive2, !tooShort);
}

// A name that is already in use opens the given dialog and sends nothing. The save then continues
// in OverwriteUnderName, when the user confirms.
void UIManager::SaveUnderName(const std::string& name,
                              const engine::Ptr<engine::Node>& overwriteDialog) {
  auto* api = ServerAPI::Instance();
  if (!api) return;
  if (api->CheckIfSavedConfigurationExists(name)) {
    SetShown(overwriteDialog, true);
    return;
  }
  SelectionToSave s = CurrentSelection();
  api->SaveConfiguration(name, s.products, s.ids);
}

void UIManager::OverwriteUnderName(const std::string& name) {
  auto* api = ServerAPI::Instance();
  if (!api) return;
  SelectionToSave s = CurrentSelection();
  // The id is looked up from the name at the moment of confirming, and it tells the server which
  // build to replace. With "Day ride" stored as build 32, the request carries id 32.
  api->OverwriteSaveConfiguration(name, s.products, s.ids, api->GetSavedConfigurationId(name));
}

void UIManager::BtnSaveConfiguration() { SaveUnderName(TextOf(saveInput), overwriteSaveDialog); }
void UIManager::BtnSaveConfiguration2() { SaveUnderName(TextOf(saveInput2), overwriteSaveDialog2); }
void UIManager::BtnOverwriteSaveConfiguration1() { OverwriteUnderName(TextOf(saveInput)); }
void UIManager::BtnOverwriteSaveConfiguration2() { OverwriteUnderName(TextOf(saveInput2)); }

// Takes the name from the caller instead of an input field, and saves without looking for an
// existing build of that name.
void UIManager::BtnSaveConfiguration3(const std::string& confName) {
  auto* api = ServerAPI::Instance();
  if (!api) return;
  SelectionToSave s = CurrentSelection();
  api->SaveConfiguration(confName, s.products, s.ids);
}

// Closes both dialogs, so a caller need not know which of the two save forms opened one.
void UIManager::HideOwerwriteDialog() {
  SetShown(overwriteSaveDialog, false);
  SetShown(overwriteSaveDialog2, false);
}

// --- delete

void UIManager::ShowDeleteConfigDialog(int configId) {
  // The id is kept here until the user confirms, since Btn_DeleteConfig takes no argument.
  deleteConfigId = configId;
  SetShown(deleteConfigDialog, true);
}

// The dialog stays open while the request runs. It closes when the answer arrives, whether the
// deletion succeeded or failed.
void UIManager::Btn_DeleteConfig() {
  if (auto* api = ServerAPI::Instance()) api->DeleteConfiguration(deleteConfigId);
}

void UIManager::HideDeleteConfigDialog() { SetShown(deleteConfigDialog, false); }

}  // namespace scooter
