/*
 * Fills a grid with one entry per saved build and hides or shows the entries by filter. OnEnable
 * requests the library when there is none; GenerateItems rebuilds the entries and brand toggles
 * from a list of builds. The filter methods each change one field and call ApplyFilters, which
 * only switches nodes on and off, so changing a filter never rebuilds the grid.
 */
#include "ui/LibraryPanel.h"

#include <algorithm>
#include <string_view>

#include "assets/LoadImage.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/widgets/GridLayoutGroup.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/ActiveTab.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/ConfirmationDialog.h"
#include "ui/LibraryBrandFilterItem.h"
#include "ui/UIManager.h"

namespace scooter {

namespace {

// The entry's child marking a staff pick.
constexpr std::string_view kStaffPickBadge = "Badge_StaffPick";

// Goes from the last child to the first, so the remaining indexes stay valid even if a child
// leaves its parent at once.
void DestroyChildren(const engine::Ptr<engine::Node>& parent) {
  if (!parent) return;
  for (int i = parent->childCount() - 1; i >= 0; --i) engine::Destroy(parent->GetChild(i));
}

// A copy of a hidden template, shown, at scale 1.
engine::Node* CopyOf(const engine::Ptr<engine::Node>& original, engine::Node* parent) {
  engine::Node* copy = engine::Instantiate(*original, parent);
  copy->SetLocalScale({1, 1, 1});
  copy->SetActive(true);
  return copy;
}

}  // namespace

void LibraryPanel::Fields(engine::FieldVisitor& v) {
  v("itemTemplate", itemTemplate);
  v("itemsParent", itemsParent);
  v("libraryTabButton", libraryTabButton);
  v("brandFilterParent", brandFilterParent);
  v("brandFilterTemplate", brandFilterTemplate);
  v("loadingGO", loadingGO);
  v("confirmationDialog", confirmationDialog);
  v("selectedBrand", selectedBrand);
  v("selectedAvailability", selectedAvailability);
  v("onlyStaffPicks", onlyStaffPicks);
}

void LibraryPanel::OnEnable() {
  // Delayed so that the grid's width is read some time after the panel is shown, not during
  // OnEnable.
  Invoke([this] { SetGridDimentions(); }, 0.2f);
  // The library is asked for when it is first looked at, and again after a failed request.
  auto* api = ServerAPI::Instance();
  if (api && api->list_configs_library.empty() && buttonsList.empty()) StartTask(LoadLibraryTask());
}

// Needs a ServerAPI instance, which OnEnable checks before starting it. The request runs as the
// ServerAPI's own task while this one waits to hide the loading sign.
engine::Task LibraryPanel::LoadLibraryTask() {
  auto* api = ServerAPI::Instance();
  if (loadingGO) loadingGO->SetActive(true);
  co_await api->StartTask(api->LoadLibrary());
  if (loadingGO) loadingGO->SetActive(false);
}

// Replaces all entries and brand toggles. A build whose product is unknown is skipped and brings
// no brand toggle. Toggles follow the first appearance of each brand: builds of brands 3, 5, 3
// give all, 3, 5.
void LibraryPanel::GenerateItems(const std::vector<std::shared_ptr<Configuration>>& configList) {
  if (loadingGO) loadingGO->SetActive(true);
  ClearBrands();
  ClearLibrary();
  auto* api = ServerAPI::Instance();
  std::vector<int> brandsSeen;
  const std::string currency =
      UIManager::Instance() ? UIManager::Instance()->UserSettings().currencyCode : "AUD";
  for (auto& build : configList) {
    auto product = api ? api->GetProduct(build->bc_id) : nullptr;
    if (!product || !itemTemplate || !itemsParent) continue;
    if (std::find(brandsSeen.begin(), brandsSeen.end(), product->brand_id) == brandsSeen.end()) {
      // The old toggles go at the end of the frame, so the first brand of this rebuild, not
      // an empty parent, is what brings the toggle for all brands.
      if (brandsSeen.empty()) AddBrandToggle(nullptr);
      brandsSeen.push_back(product->brand_id);
      auto brand = api->GetBrand(product->brand_id);
      if (brand->id != product->brand_id) {  // not in the brand list: keep its own id
        // The id is changed on a copy, so the object that GetBrand returned stays as it was.
        // Without the right id the toggle would filter for another brand.
        brand = std::make_shared<Brand>(*brand);
        brand->id = product->brand_id;
      }
      AddBrandToggle(brand);
    }
    engine::Node* copy = CopyOf(itemTemplate, itemsParent.get());
    auto* entry = copy->GetComponent<BtnLoadConfuration>();
    if (!entry) continue;
    entry->config = build;
    entry->SetName(build->name);
    entry->UpdatePrice(currency);
    entry->confirmationDialog = confirmationDialog;
    // Captures the tab button itself, not the panel, and checks that it still exists when the
    // entry calls back.
    entry->additionalAction = [tab = libraryTabButton] {
      if (tab) tab->Onclick();
    };
    buttonsList.emplace_back(entry);
    if (engine::Node* badge = copy->FindChild(kStaffPickBadge)) badge->SetActive(build->staff_pick);
    if (auto* picture = copy->GetComponentInChildren<LoadImage>(true)) picture->Init(product);
  }
  // The filter toggles on screen stay as they were: the new entries follow them at once,
  // so an "In stock" library never shows archived scooters.
  ApplyFilters();
  if (loadingGO) loadingGO->SetActive(false);
}

// A null brand makes the toggle for all brands: Init is not called, so the copy keeps the
// template's text and id, which is 0 unless the template sets another.
void LibraryPanel::AddBrandToggle(const std::shared_ptr<Brand>& brand) {
  if (!brandFilterParent || !brandFilterTemplate) return;
  engine::Node* copy = CopyOf(brandFilterTemplate, brandFilterParent.get());
  auto* item = copy->GetComponent<LibraryBrandFilterItem>();
  if (!item) return;
  if (brand) item->Init(brand);
  item->onSelected.AddListener([self = engine::Ptr<LibraryPanel>(this)](const int& id) {
    if (self) self->SetBrandFilter(id);
  });
  if (auto* toggle = copy->GetComponent<engine::Toggle>()) {
    toggle->SetGroup(brandFilterParent->GetComponent<engine::ToggleGroup>());
    // Shows the filter already in force, without notifying, because GenerateItems applies the
    // filters itself once all entries exist.
    toggle->SetIsOnWithoutNotify(item->id == selectedBrand);
  }
}

// Staff picks override the other two filters: while they are on, availability and brand are
// ignored. Otherwise an entry must match the availability and, unless selectedBrand is 0, the
// brand too.
void LibraryPanel::ApplyFilters() {
  auto* api = ServerAPI::Instance();
  for (auto& entry : buttonsList) {
    if (!entry || !entry->config) continue;
    const Configuration& c = *entry->config;
    bool shown;
    if (onlyStaffPicks) {
      shown = c.staff_pick;
    } else {
      // With INSTOCK selected the right side is false, so a build with archived false is shown and
      // an archived one is hidden.
      shown = c.archived == (selectedAvailability == BuildAvailability::ARCHIVED);
      if (shown && selectedBrand != 0) {
        auto product = api ? api->GetProduct(c.bc_id) : nullptr;
        // With a brand selected, a build whose product can't be found is hidden.
        shown = product && product->brand_id == selectedBrand;
      }
    }
    entry->node()->SetActive(shown);
  }
}

void LibraryPanel::ShowInStock() {
  selectedAvailability = BuildAvailability::INSTOCK;
  ApplyFilters();
}

void LibraryPanel::ShowArchived() {
  selectedAvailability = BuildAvailability::ARCHIVED;
  ApplyFilters();
}

// Leaves the brand and availability untouched, so they apply again once staff picks are switched
// off.
void LibraryPanel::ShowOnlyStaffPicks() {
  onlyStaffPicks = true;
  ApplyFilters();
}

void LibraryPanel::ShowNotOnlyStaffPicks() {
  onlyStaffPicks = false;
  ApplyFilters();
}

void LibraryPanel::SetBrandFilter(int b) {
  selectedBrand = b;
  ApplyFilters();
}

void LibraryPanel::SetGridDimentions() {
  if (!itemsParent) return;
  auto* grid = itemsParent->GetComponent<engine::GridLayoutGroup>();
  auto* rect = itemsParent->GetComponent<engine::RectTransform>();
  if (!grid || !rect) return;
  // Three equal columns from the width less 60: a width of 1140 gives cells of 360.
  grid->cellSize.x = (rect->rect().width - 60) / 3;
}

void LibraryPanel::ClearBrands() { DestroyChildren(brandFilterParent); }

// The list is emptied at once because destroyed nodes last until the end of the frame, and
// ApplyFilters would otherwise still go through the old entries.
void LibraryPanel::ClearLibrary() {
  DestroyChildren(itemsParent);
  buttonsList.clear();
}

}  // namespace scooter
