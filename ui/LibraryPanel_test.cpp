// The library: its entries, brand toggles, filters and staff picks, and loading a scooter.
#include "ui/LibraryPanel.h"

#include <gtest/gtest.h>

#include "engine/widgets/Canvas.h"
#include "engine/widgets/GridLayoutGroup.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/ActiveTab.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/ConfirmationDialog.h"
#include "ui/LibraryBrandFilterItem.h"
#include "ui/testdata/BuildListFixture.h"

namespace scooter {
namespace {

// Builds a library panel from hand-made nodes and feeds it five scooters, of which four become
// entries. The tests read the result back through Shown, BrandToggles and BrandToggle rather than
// through the panel's own filter methods.
struct LibraryPanelTest : ::testing::Test, testing::BuildListFixture {
  engine::Node* libraryNode = nullptr;
  LibraryPanel* library = nullptr;
  ActiveTab* tab = nullptr;
  ConfirmationDialog* dialog = nullptr;

  // The order matters: the products come first so the entries can be matched to them, then the
  // templates, then the panel that refers to them, and GenerateItems only once every pointer is
  // set.
  void SetUp() override {
    // Completes: 901 Apex (in the test catalogue), then Blunt, Envy and an Apex out of stock.
    AddComplete(902, 2, 4);
    AddComplete(903, 3, 1);
    AddComplete(904, 1, 0);
    // The flags are archived, then staff pick. 901 and 904 are both picks but only 904 is
    // archived, so the staff-pick filter can be told apart from the availability filter.
    auto lib = [](int id, bool archived, bool pick) {
      auto b = Build(id, "Complete " + std::to_string(id), {101, 201});
      // Shown() reports this id, so it has to be set for the expected lists to make sense.
      b->bc_id = id;
      b->archived = archived;
      b->staff_pick = pick;
      return b;
    };
    // 905 has no catalogue product: it is left out.
    c.api->list_configs_library = {lib(902, false, false), lib(905, false, true),
                                   lib(901, false, true), lib(904, true, true),
                                   lib(903, false, false)};

    engine::Node* tabs = c.scene.CreateNode("Tabs");
    engine::Node* canvas = c.scene.CreateNode("Canvas");
    libraryNode = c.scene.CreateNode("Panel_Library", canvas);
    tab = tabs->CreateChild("Tab_Library")->AddComponent<ActiveTab>();
    // This link is what lets the closing tab hide the panel, which the loading test checks at its
    // end.
    tab->catPanel = libraryNode;
    tab->isActive = true;

    dialog = c.scene.CreateNode("Dialog_Replace")->AddComponent<ConfirmationDialog>();
    // Hidden from the start, so finding it active later proves that the click opened it.
    dialog->node()->SetActive(false);

    engine::Node* entry = c.scene.CreateNode("Entry");
    auto* button = entry->AddComponent<BtnLoadConfuration>();
    button->nameText = entry->CreateChild("Txt_Name")->AddComponent<engine::Text>();
    button->priceText = entry->CreateChild("Txt_Price")->AddComponent<engine::Text>();
    entry->CreateChild("Img_Active")->SetActive(false);
    entry->CreateChild("Badge_StaffPick");
    entry->SetActive(false);

    engine::Node* toggleNode = c.scene.CreateNode("Toggle_Brand");
    auto* item = toggleNode->AddComponent<LibraryBrandFilterItem>();
    item->text = toggleNode->CreateChild("Txt_Brand")->AddComponent<engine::Text>();
    // The first toggle is expected to read this same text; the brand toggles show their brand's
    // name instead.
    item->text->SetText("All brands");
    auto* toggle = toggleNode->AddComponent<engine::Toggle>();
    // The handler is bound by its registered name. If the name is unknown, the assertion ends
    // SetUp and the test body does not run.
    ASSERT_TRUE(toggle->onValueChanged.AddCall(item, "LibraryBrandFilterItem.OnSelect"));
    toggleNode->SetActive(false);

    library = libraryNode->AddComponent<LibraryPanel>();
    library->itemTemplate = entry;
    library->itemsParent = libraryNode->CreateChild("Grid");
    library->brandFilterParent = libraryNode->CreateChild("Brands");
    library->brandFilterParent->AddComponent<engine::ToggleGroup>();
    library->brandFilterTemplate = toggleNode;
    library->loadingGO = libraryNode->CreateChild("Loading");
    library->libraryTabButton = tab;
    library->confirmationDialog = dialog;
    c.scene.Step(1.0f / 60);
    // The list is handed over directly, so the entries do not depend on an answer from a server.
    library->GenerateItems(c.api->list_configs_library);
    c.scene.Step(1.0f / 60);  // the old entries and toggles go at the end of the frame
  }

  // Ids of the entries whose own node is active, in list order. Filtered entries stay in
  // buttonsList and are only hidden, which is why the list can be longer than this result.
  std::vector<int> Shown() {
    std::vector<int> ids;
    for (auto& e : library->buttonsList)
      if (e && e->node()->activeSelf()) ids.push_back(e->config->bc_id);
    return ids;
  }
  // Relies on every child of the parent being a toggle with a LibraryBrandFilterItem and its text
  // set; another kind of child there would break it.
  std::vector<std::string> BrandToggles() {
    std::vector<std::string> names;
    for (auto& child : library->brandFilterParent->children())
      names.push_back(child->GetComponent<LibraryBrandFilterItem>()->text->text);
    return names;
  }
  // The index is the position in the row, not a brand id: 0 is all brands, then 1 Blunt, 2 Apex
  // and 3 Envy.
  engine::Toggle* BrandToggle(int index) {
    return library->brandFilterParent->GetChild(index)->GetComponent<engine::Toggle>();
  }
};

// Brands appear in the order the list first mentions them: 902 gives Blunt, 901 Apex, 904 is Apex
// again and adds nothing, 903 gives Envy. With the toggle for all brands that makes four.
TEST_F(LibraryPanelTest, EntriesAndBrandTogglesInListOrder) {
  ASSERT_EQ(library->buttonsList.size(), 4u);
  EXPECT_EQ(library->itemsParent->childCount(), 4);
  const BtnLoadConfuration& first = *library->buttonsList[0];
  EXPECT_EQ(first.config->bc_id, 902);
  EXPECT_EQ(first.nameText->text, "Complete 902");
  EXPECT_EQ(first.priceText->text, "<color=#14B6F0><b>120.50</b></color>");
  EXPECT_EQ(first.confirmationDialog.get(), dialog);
  EXPECT_EQ(BrandToggles(), (std::vector<std::string>{"All brands", "Blunt", "Apex", "Envy"}));
  EXPECT_TRUE(BrandToggle(0)->isOn());
  EXPECT_FALSE(library->loadingGO->activeSelf());
  // Only the staff picks wear the badge.
  for (const auto& e : library->buttonsList)
    EXPECT_EQ(e->node()->FindChild("Badge_StaffPick")->activeSelf(), e->config->staff_pick)
        << e->config->bc_id;

  // Rebuilt: the same entries and toggles again, nothing left over from before.
  library->GenerateItems(c.api->list_configs_library);
  // Counted before this step, the parents could still hold the replaced children beside the new
  // ones.
  c.scene.Step(1.0f / 60);
  EXPECT_EQ(library->itemsParent->childCount(), 4);
  EXPECT_EQ(library->brandFilterParent->childCount(), 4);
}

// The steps build on each other, since each filter keeps its value until changed. Leaving the
// staff picks therefore returns to Apex and archived, which is 904 again, not to the starting
// list.
TEST_F(LibraryPanelTest, FiltersByAvailabilityBrandAndStaffPicks) {
  // Shown at once with the filters it starts with: all brands, in stock.
  EXPECT_EQ(Shown(), (std::vector<int>{902, 901, 903}));
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<int> shown;
  };
  const Step steps[] = {
      {"archived", [&] { library->ShowArchived(); }, {904}},
      {"in stock", [&] { library->ShowInStock(); }, {902, 901, 903}},
      {"Apex", [&] { BrandToggle(2)->SetIsOn(true); }, {901}},
      {"Apex archived", [&] { library->ShowArchived(); }, {904}},
      // Staff picks regardless of brand and availability.
      {"staff picks", [&] { library->ShowOnlyStaffPicks(); }, {901, 904}},
      {"not only picks", [&] { library->ShowNotOnlyStaffPicks(); }, {904}},
      {"all brands", [&] { BrandToggle(0)->SetIsOn(true); }, {904}},
      {"Envy in stock",
       [&] {
         // With archived still selected, Envy alone matches nothing, as 903 is not archived;
         // switching to in stock then brings it up.
         BrandToggle(3)->SetIsOn(true);
         library->ShowInStock();
       },
       {903}},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(Shown(), s.shown) << s.what;
  }
  // A toggle switched off selects nothing; the filters survive a rebuild.
  BrandToggle(3)->SetIsOnWithoutNotify(false);
  // The silent switch-off above calls no handler, so the handler is called by hand with false.
  library->brandFilterParent->GetChild(3)->GetComponent<LibraryBrandFilterItem>()->OnSelect(false);
  // This is the brand's id. For Envy it equals the toggle's index, but Apex has id 1 and toggle 2.
  EXPECT_EQ(library->selectedBrand, 3);
  library->GenerateItems(c.api->list_configs_library);
  c.scene.Step(1.0f / 60);
  EXPECT_EQ(Shown(), (std::vector<int>{903}));
  // The rebuilt toggle takes its state from selectedBrand, not from the old toggle, which was off.
  EXPECT_TRUE(BrandToggle(3)->isOn());
}

TEST_F(LibraryPanelTest, LoadingAScooterAsksFirstThenMakesItTheCompleteScooterInTheCart) {
  // List order again: index 1 is 901 and index 0 is 902.
  BtnLoadConfuration* apex = library->buttonsList[1].get();
  BtnLoadConfuration* blunt = library->buttonsList[0].get();
  // Marked active beforehand, so the test can see the mark move from one entry to the other.
  blunt->SetActive(true);
  apex->OnClick();
  EXPECT_TRUE(dialog->node()->activeSelf());
  EXPECT_FALSE(c.products->completeScooter);  // nothing loaded before the answer

  dialog->OnOk();
  // Compares pointers: the cart refers to the entry's own configuration, not to an equal copy.
  EXPECT_EQ(c.products->completeScooter, apex->config);
  EXPECT_EQ(c.products->GetCartType(), Cart_Type::SCOOTER);
  // The two products are 101 and 201, which the fixture's builds are made of; the assertion guards
  // the index below.
  ASSERT_EQ(c.products->selectedProducts.size(), 2u);
  EXPECT_EQ(c.products->selectedProducts[0]->id, 101);
  EXPECT_TRUE(apex->isActive);
  EXPECT_TRUE(apex->node()->FindChild("Img_Active")->activeSelf());
  EXPECT_FALSE(blunt->isActive);
  EXPECT_FALSE(blunt->node()->FindChild("Img_Active")->activeSelf());
  // The library tab closes behind the loaded scooter.
  EXPECT_FALSE(tab->isActive);
  EXPECT_FALSE(libraryNode->activeSelf());
}

// The width is shared out as (1000 - 60) / 3, about 313.33, while the cell height stays at 420.
TEST_F(LibraryPanelTest, ThreeColumnsFitTheGridShortlyAfterItIsShown) {
  engine::Node* canvas = c.scene.Find("Canvas");
  canvas->AddComponent<engine::Canvas>();
  auto* rect = library->itemsParent->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({1000, 1200});
  auto* grid = library->itemsParent->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {200, 420};
  // Hiding and showing runs OnEnable again, now that the rect and the grid exist; SetUp had none.
  libraryNode->SetActive(false);
  libraryNode->SetActive(true);
  // The resize is delayed: nothing has changed after 0.1 s, and it must be done by 0.25 s in
  // total.
  c.scene.Step(0.1f);
  EXPECT_FLOAT_EQ(grid->cellSize.x, 200);
  c.scene.Step(0.15f);
  EXPECT_FLOAT_EQ(grid->cellSize.x, (1000 - 60) / 3.0f);
  EXPECT_FLOAT_EQ(grid->cellSize.y, 420);
}

}  // namespace
}  // namespace scooter
