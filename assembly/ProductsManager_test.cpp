/*
 * Checks the selection side of the scooter build against a small JSON catalogue: choosing
 * products, class conflicts, category order, undo and redo, variants, stock and cart type. The
 * SelectionTest fixture loads that catalogue into the test controllers, and the tests then drive
 * ProductsManager directly. Effects outside the selection are read indirectly: price list
 * refreshes by counting log lines, model swaps by the index a builder task writes. Both readings
 * need a known start, so set-up ends by arming the builder indices and clearing the log.
 */
#include "assembly/ProductsManager.h"

#include <gtest/gtest.h>

#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "ui/GameEventListener.h"

namespace scooter {
namespace {

// One product per compatibility class, a few variant cases, a complete scooter and a
// product of a category the catalogue does not list.
const char* kProducts = R"({"products": [
  {"id": 1, "name": "Deck A", "category": 22, "inventory_level": 3,
   "fields": {"Compatibility Algorithm": "Deck 2"}},
  {"id": 2, "name": "Deck B", "category": 22, "inventory_level": 3,
   "fields": {"Compatibility Algorithm": "Deck 1"}},
  {"id": 11, "name": "Fork 1", "category": 23, "fields": {"Compatibility Algorithm": "Fork 1"}},
  {"id": 12, "name": "Fork 2", "category": 23, "fields": {"Compatibility Algorithm": "Fork 2"}},
  {"id": 13, "name": "Fork 3", "category": 23, "fields": {"Compatibility Algorithm": "Fork 3"}},
  {"id": 14, "name": "Fork 4", "category": 23, "fields": {"Compatibility Algorithm": "Fork 4"}},
  {"id": 21, "name": "Bar 2", "category": 43, "fields": {"Compatibility Algorithm": "Bar 2"}},
  {"id": 22, "name": "Bar 3", "category": 43, "fields": {"Compatibility Algorithm": "Bar 3"}},
  {"id": 31, "name": "Clamp 1", "category": 45, "fields": {"Compatibility Algorithm": "Clamp 1"}},
  {"id": 32, "name": "Clamp 2", "category": 45, "fields": {"Compatibility Algorithm": "Clamp 2"}},
  {"id": 33, "name": "Clamp 3", "category": 45, "fields": {"Compatibility Algorithm": "Clamp 3"}},
  {"id": 34, "name": "Clamp 4", "category": 45, "fields": {"Compatibility Algorithm": "Clamp 4"}},
  {"id": 41, "name": "Wheels 2", "category": 42, "fields": {"Compatibility Algorithm": "Wheels 2"}},
  {"id": 51, "name": "Headset", "category": 47},
  {"id": 61, "name": "Grips", "category": 48, "inventory_level": 5, "options": [
    {"id": 6, "name": "Colour", "values": [
      {"id": 60, "name": "Plain", "sku": ""}, {"id": 61, "name": "None", "sku": "null"},
      {"id": 62, "name": "Black", "sku": "GRIP-BLACK", "inventory_level": 2},
      {"id": 63, "name": "Red", "sku": "GRIP-RED", "inventory_level": 0},
      {"id": 64, "name": "Red 2", "sku": "GRIP-RED", "inventory_level": 4}]}]},
  {"id": 62, "name": "Grips no sku", "category": 48, "options": [
    {"id": 7, "name": "Colour", "values": [{"id": 70, "sku": ""}, {"id": 71, "sku": "null"},
                                           {"id": 72, "sku": "SHORT"}]}]},
  {"id": 63, "name": "Grips plain", "category": 48},
  {"id": 71, "name": "Compression", "category": 44},
  {"id": 90, "name": "Complete", "category": 19, "inventory_level": 0},
  {"id": 99, "name": "Stand", "category": 77}
]})";

// Category 77 has no entry here although product 99 uses it, and the order values do not follow
// the ids: wheels (42) come at 8, after bars (43) at 6. The ordering tests rely on both.
const char* kCategories = R"({"categories": [
  {"id": 22, "order": 1}, {"id": 23, "order": 2}, {"id": 47, "order": 3}, {"id": 45, "order": 4},
  {"id": 44, "order": 5}, {"id": 43, "order": 6}, {"id": 48, "order": 7}, {"id": 42, "order": 8},
  {"id": 49, "order": 9}, {"id": 19, "order": 0}]})";

// Members are initialised in declaration order, so `t` has to stand before `pm`, which binds to
// the manager reached through it. googletest builds a new fixture for each test, so a test starts
// with its own controllers and log.
struct SelectionTest : ::testing::Test {
  testing::TestControllers t;
  ProductsManager& pm = *t.products;
  engine::LogCapture log;

  // Products and categories are in place before the category lists are built, and the loader
  // starts on the finished catalogue. Clearing the log comes last: several tests expect exact
  // counts, and lines written during set-up would add to them.
  void SetUp() override {
    t.api->CreateProducts(kProducts);
    t.api->CreateCategories(kCategories);
    t.api->BuildCategoryLists();
    t.loader->Init();
    ArmBuilder();
    log.Clear();
  }
  std::vector<int> Ids() const {
    std::vector<int> ids;
    for (auto& p : pm.selectedProducts) ids.push_back(p->id);
    return ids;
  }
  // A failed ASSERT_TRUE returns from this helper only, not from the test that called it: the test
  // would go on with the ids selected so far. The streamed id tells which one was refused.
  void Select(std::initializer_list<int> ids) {
    for (int id : ids) ASSERT_TRUE(pm.SelectProduct(id)) << id;
  }
  std::shared_ptr<Product> P(int id) const { return t.api->GetProduct(id); }
  int PriceListUpdates() const { return log.Count("UpdatePriceList()"); }
  // Whether the builder started the part task of `call` ("ChangeBoard(2)"): the task sets
  // its category's index in its first step. The indices start at a value no task writes.
  static constexpr int kUntouched = 99;
  void ArmBuilder() {
    ScooterBuilder& b = *t.builder;
    b.deckIndex = b.forkIndex = b.wheelIndex = b.headsetIndex = b.clampIndex = b.handlebarIndex =
        b.gripsIndex = b.griptapeIndex = kUntouched;
  }
  // Splits a call such as "ChangeFork(11)" into the name and the id 11, then compares the matching
  // builder index with the one the catalogue gives for that id. An id of 0 stands for the default
  // part and expects -1. The index goes back to kUntouched after the check, so asking again for
  // the same call succeeds only after a new task.
  bool Built(const std::string& call) {
    ScooterBuilder& b = *t.builder;
    ServerAPI& api = *t.api;
    std::string name = call.substr(0, call.find('('));
    int id = std::stoi(call.substr(call.find('(') + 1));
    // ChangeWheels differs from the other rows: its task writes wheelIndex after waiting for the
    // load, so the index shows a wheel swap only once that wait is over.
    struct Entry {
      const char* name;
      int* field;
      int (ServerAPI::*indexOf)(int) const;
    } entries[] = {{"ChangeBoard", &b.deckIndex, &ServerAPI::GetDeckIndex},
                   {"ChangeFork", &b.forkIndex, &ServerAPI::GetForkIndex},
                   {"ChangeWheels", &b.wheelIndex, &ServerAPI::GetWheelsIndex},
                   {"ChangeHandlebar", &b.handlebarIndex, &ServerAPI::GetHandlebarIndex},
                   {"ChangeClamp", &b.clampIndex, &ServerAPI::GetClampIndex},
                   {"ChangeHeadset", &b.headsetIndex, &ServerAPI::GetHeadsetIndex},
                   {"ChangeGrips", &b.gripsIndex, &ServerAPI::GetGripIndex},
                   {"ChangeGriptape", &b.griptapeIndex, &ServerAPI::GetGriptapeIndex}};
    for (auto& e : entries)
      if (name == e.name) {
        int expected = id == 0 ? -1 : (api.*e.indexOf)(id);
        bool started = *e.field == expected;
        *e.field = kUntouched;
        return started;
      }
    return false;
  }
};

// The catalogue spells the classes in mixed case ("Deck 2") and the list holds them in lower case
// ("deck 2"). Each expected list follows the row order of the table, and a chosen class
// contributes its partner, not itself: wheels 2 meets deck 2, fork 1 and fork 3 in rows 0 to 2.
TEST_F(SelectionTest, EveryRuleClassConflictsWithItsTablePartners) {
  struct Case {
    int product;
    std::vector<std::string> incompatible;
  };
  const Case cases[] = {
      {41, {"deck 2", "fork 1", "fork 3"}},          // wheels 2: rows 0, 1, 2
      {1, {"wheels 2"}},                             // deck 2: row 0
      {11, {"wheels 2", "clamp 3", "clamp 4"}},      // fork 1: rows 1, 3, 5
      {12, {"clamp 3", "clamp 4"}},                  // fork 2: rows 4, 6
      {13, {"wheels 2", "clamp 2"}},                 // fork 3: rows 2, 11
      {14, {"clamp 2"}},                             // fork 4: row 12
      {21, {"clamp 2", "clamp 4"}},                  // bar 2: rows 7, 8
      {22, {"clamp 2", "clamp 4"}},                  // bar 3: rows 9, 10
      {31, {}},                                      // clamp 1: only the fork rule
      {32, {"bar 2", "bar 3", "fork 3", "fork 4"}},  // clamp 2: rows 7, 9, 11, 12
      {33, {"fork 1", "fork 2"}},                    // clamp 3: rows 3, 4
      {34, {"fork 1", "fork 2", "bar 2", "bar 3"}},  // clamp 4: rows 5, 6, 8, 10
      {2, {}},                                       // deck 1: in no rule
      {51, {}},                                      // no class at all
  };
  EXPECT_FALSE(pm.incompatibleTypes.has_value());
  for (const Case& c : cases) {
    pm.ClearSelectedProducts();
    ASSERT_TRUE(pm.SelectProduct(c.product));
    ASSERT_TRUE(pm.incompatibleTypes.has_value());
    EXPECT_EQ(*pm.incompatibleTypes, c.incompatible) << "product " << c.product;
  }
}

// Fork 3 with bar 3 triggers the fork rule, which puts clamp 1, clamp 2 and clamp 4 in front. The
// table rows then add wheels 2 (row 2), clamp 2 (row 9), clamp 4 (row 10) and clamp 2 (row 11), so
// clamp 2 appears three times among the seven entries.
TEST_F(SelectionTest, TheForkRuleComesFirstAndDuplicatesAreKept) {
  Select({13, 22});  // fork 3 and bar 3
  EXPECT_EQ(*pm.incompatibleTypes,
            (std::vector<std::string>{"clamp 1", "clamp 2", "clamp 4", "wheels 2", "clamp 2",
                                      "clamp 4", "clamp 2"}));
  pm.ClearSelectedProducts();
  Select({14, 31});  // fork 4 and clamp 1
  EXPECT_EQ(*pm.incompatibleTypes, (std::vector<std::string>{"bar 2", "clamp 2"}));
}

// Row 7 joins clamp 2 and bar 2, both chosen here, and yields just bar 2. The other rows follow in
// order: row 8 gives clamp 4, row 9 bar 3, row 11 fork 3 and row 12 fork 4.
TEST_F(SelectionTest, WhenBothClassesOfARowAreChosenOnlyTheSecondIsListed) {
  Select({32, 21});  // clamp 2 and bar 2
  const auto& list = *pm.incompatibleTypes;
  EXPECT_EQ(list, (std::vector<std::string>{"bar 2", "clamp 4", "bar 3", "fork 3", "fork 4"}));
  EXPECT_EQ(std::count(list.begin(), list.end(), "clamp 2"), 0);
}

TEST_F(SelectionTest, TheSelectionIsKeptInCategoryOrderWithUnlistedCategoriesLast) {
  Select({99, 41, 61, 90, 32, 11, 1});
  // Deck, fork, clamp, grips, wheels by their order; then the complete scooter (category 19
  // is not in the list) and the unknown category, in the order they were chosen.
  EXPECT_EQ(Ids(), (std::vector<int>{1, 11, 32, 61, 41, 99, 90}));
}

TEST_F(SelectionTest, TheSortIsTheSelectionSortWithTiesKeepingTheEarlierPosition) {
  t.api->GetCategory(22)->order = 2;  // decks now tie with forks
  // Assigning the vector directly skips the sort that comes with selecting, so the call below
  // starts from a known arrangement. With decks and forks both at 2 and wheels at 1, a stable sort
  // would give 41, 1, 11; swapping positions 0 and 2 gives 41, 11, 1.
  pm.selectedProducts = {P(1), P(11), P(41)};
  t.api->GetCategory(42)->order = 1;
  pm.SortSelectedProducts();
  // Position 0 takes the wheels (order 1) by a swap, which moves the deck behind the fork.
  EXPECT_EQ(Ids(), (std::vector<int>{41, 11, 1}));
  pm.selectedProducts = {P(1)};
  pm.SortSelectedProducts();
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
}

// Once there is a history, undoIndex is one more than the number of undone actions, and the next
// undo takes lastUserActions[undoIndex - 1]. Selecting 11, 2, 1 records three actions; the newest
// replaces deck 2 by deck 1, so undoing it brings 2 back and moves the index from 1 to 2.
TEST_F(SelectionTest, AnotherProductOfTheCategoryReplacesTheFirstAndUndoBringsItBack) {
  Select({11, 2, 1});
  EXPECT_EQ(Ids(), (std::vector<int>{1, 11}));
  ASSERT_EQ(pm.lastUserActions.size(), 3u);
  EXPECT_EQ(pm.lastUserActions[0].oldProductId, 2);
  EXPECT_EQ(pm.lastUserActions[0].newProductId, 1);
  // An old id of 0 marks an action that filled an empty category.
  EXPECT_EQ(pm.lastUserActions[2].oldProductId, 0);
  EXPECT_EQ(pm.undoIndex, 1);

  int updates = PriceListUpdates();
  pm.DoUndo();
  EXPECT_TRUE(Built("ChangeBoard(2)"));
  EXPECT_EQ(Ids(), (std::vector<int>{11, 2}));  // back at the end, not re-sorted
  EXPECT_EQ(pm.undoIndex, 2);
  EXPECT_EQ(PriceListUpdates(), updates + 1);
}

TEST_F(SelectionTest, UndoingAFirstSelectionPutsTheDefaultPartBack) {
  Select({11});
  pm.DoUndo();
  EXPECT_TRUE(Built("ChangeFork(0)"));
  EXPECT_TRUE(Ids().empty());
  EXPECT_EQ(pm.undoIndex, 2);
  log.Clear();
  pm.DoUndo();  // everything undone: nothing happens
  EXPECT_EQ(pm.undoIndex, 2);
  EXPECT_FALSE(log.ContainsPart("ScooterBuilder."));
  EXPECT_EQ(PriceListUpdates(), 0);
}

// Two undos move the index from 1 to 3, so the two newest of the three actions, bar 21 and fork
// 11, are undone. Selecting clamp 31 removes those two before adding its own action, which leaves
// 31 and 1 and sets the index back to 1. The redo at the end therefore has nothing to apply.
TEST_F(SelectionTest, ANewSelectionDropsTheUndoneActions) {
  Select({1, 11, 21});
  pm.DoUndo();
  pm.DoUndo();
  EXPECT_EQ(pm.undoIndex, 3);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  Select({31});
  EXPECT_EQ(pm.lastUserActions.size(), 2u);
  EXPECT_EQ(pm.lastUserActions[0].newProductId, 31);
  EXPECT_EQ(pm.lastUserActions[1].newProductId, 1);
  EXPECT_EQ(pm.undoIndex, 1);
  log.Clear();
  pm.DoRedo();
  EXPECT_EQ(Ids(), (std::vector<int>{1, 31}));
  EXPECT_FALSE(log.ContainsPart("ScooterBuilder."));
}

// Redo reapplies the action at undoIndex - 2. After two undos the index is 3, so the first redo
// takes entry 1, the deck, and the second takes entry 0, the fork. At index 0 or 1 there is
// nothing to redo.
TEST_F(SelectionTest, RedoWorksOnlyOverUndoneActions) {
  pm.DoRedo();  // empty history
  EXPECT_EQ(pm.undoIndex, 0);
  Select({1, 11});
  pm.DoRedo();  // nothing undone
  EXPECT_EQ(pm.undoIndex, 1);
  pm.DoUndo();
  pm.DoUndo();
  EXPECT_TRUE(Ids().empty());
  log.Clear();
  pm.DoRedo();
  EXPECT_TRUE(Built("ChangeBoard(1)"));
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_EQ(pm.undoIndex, 2);
  pm.DoRedo();
  EXPECT_TRUE(Built("ChangeFork(11)"));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 11}));
  EXPECT_EQ(pm.undoIndex, 1);
  log.Clear();
  pm.DoRedo();  // at the newest action
  EXPECT_EQ(pm.undoIndex, 1);
  EXPECT_FALSE(log.ContainsPart("ScooterBuilder."));
}

// The flag for category 22 is lowered by hand before the undo, because selecting bar 22 had raised
// it. If undo or redo flagged other categories as a selection does, it would be true again at the
// end.
TEST_F(SelectionTest, UndoAndRedoRestoreProductsOnly) {
  pm.CompatibilityUpdateNeeded() = {{22, false}, {23, false}};
  Select({13, 22});
  auto before = *pm.incompatibleTypes;
  auto variant = P(13)->selOptionValue;
  pm.CompatibilityUpdateNeeded()[22] = false;
  pm.DoUndo();
  pm.DoRedo();
  EXPECT_EQ(*pm.incompatibleTypes, before);
  EXPECT_FALSE(pm.CompatibilityUpdateNeeded()[22]);
  EXPECT_EQ(P(13)->selOptionValue, variant);
}

TEST_F(SelectionTest, ActionsOfOtherTypesOnlyMoveTheIndex) {
  Select({1});
  pm.lastUserActions.insert(pm.lastUserActions.begin(), {UserActionType::ChangeColor, 1, 1});
  log.Clear();
  pm.DoUndo();
  EXPECT_EQ(pm.undoIndex, 2);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_EQ(PriceListUpdates(), 1);
  EXPECT_FALSE(log.ContainsPart("ScooterBuilder."));
  pm.DoRedo();
  EXPECT_EQ(pm.undoIndex, 1);
  EXPECT_EQ(PriceListUpdates(), 2);
}

TEST_F(SelectionTest, IdsOutsideTheCatalogueAreRefusedAndSkippedWithAWarning) {
  Select({1});
  log.Clear();
  EXPECT_FALSE(pm.SelectProduct(12345));
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_EQ(pm.lastUserActions.size(), 1u);
  EXPECT_EQ(PriceListUpdates(), 0);
  EXPECT_TRUE(log.ContainsPart("SelectProduct: product 12345 is not in the catalogue"));

  // A history naming products the catalogue no longer has.
  pm.lastUserActions = {{UserActionType::ChangeProduct, 0, 12345}};
  // An index of 2 with one action marks that action as undone, so redo will try it. The product is
  // skipped, yet the index still moves and the price list is still refreshed, so such an entry
  // does not block the history.
  pm.undoIndex = 2;
  log.Clear();
  pm.DoRedo();
  EXPECT_EQ(pm.undoIndex, 1);
  EXPECT_EQ(Ids(), (std::vector<int>{1}));
  EXPECT_TRUE(log.ContainsPart("DoRedo: product 12345 is not in the catalogue; skipped"));
  EXPECT_EQ(PriceListUpdates(), 1);
  for (auto& p : pm.selectedProducts) EXPECT_NE(p, nullptr);

  // Undo of a change whose old product is gone falls back to the default part.
  pm.lastUserActions = {{UserActionType::ChangeProduct, 54321, 1}};
  pm.undoIndex = 1;
  log.Clear();
  pm.DoUndo();
  EXPECT_TRUE(Built("ChangeBoard(0)"));
  EXPECT_TRUE(Ids().empty());
}

// The wanted sku decides in three ways: "null" or empty takes the first value with a real sku,
// here values[2]; an exact match takes the last one equal, so GRIP-RED gives values[4] rather than
// values[3]; a sku without a match keeps the current choice.
TEST_F(SelectionTest, OptionChoiceRules) {
  auto grips = P(61);
  auto& values = grips->colorSizeOption->values;
  Select({61});
  EXPECT_EQ(grips->selOptionValue, values[2]);  // the first with a real sku
  ASSERT_TRUE(pm.SelectProduct(61, "GRIP-RED"));
  EXPECT_EQ(grips->selOptionValue, values[4]);  // the last equal value wins
  ASSERT_TRUE(pm.SelectProduct(61, "grip-black"));
  EXPECT_EQ(grips->selOptionValue, values[4]);  // exact match only: unchanged
  ASSERT_TRUE(pm.SelectProduct(61, ""));
  EXPECT_EQ(grips->selOptionValue, values[2]);

  // Values without a usable sku leave the earlier choice. The reader never makes such a
  // group ("SHORT" does not mark its option), so it is put together here.
  auto noSku = P(62);
  EXPECT_EQ(noSku->colorSizeOption, nullptr);
  auto marker = std::make_shared<ProductOptionValue>(5, "Earlier", "EARLIER-1");
  noSku->colorSizeOption = std::make_shared<ProductOption>();
  noSku->colorSizeOption->values = {std::make_shared<ProductOptionValue>(1, "a", ""),
                                    std::make_shared<ProductOptionValue>(2, "b", "null")};
  noSku->selOptionValue = marker;
  ASSERT_TRUE(pm.SelectProduct(62));
  EXPECT_EQ(noSku->selOptionValue, marker);

  // Without an option group, or with an empty one, the choice is cleared, whatever sku.
  auto plain = P(63);
  plain->selOptionValue = marker;
  ASSERT_TRUE(pm.SelectProduct(63, "EARLIER-1"));
  EXPECT_EQ(plain->selOptionValue, nullptr);
  noSku->colorSizeOption->values.clear();
  noSku->selOptionValue = marker;
  ASSERT_TRUE(pm.SelectProduct(62, "EARLIER-1"));
  EXPECT_EQ(noSku->selOptionValue, nullptr);
}

// Only categories that already have a key are flagged: the map still holds three entries
// afterwards. The selected category, 22, keeps its false.
TEST_F(SelectionTest, SelectingFlagsEveryOtherCategoryForACompatibilityUpdate) {
  pm.CompatibilityUpdateNeeded() = {{22, false}, {23, false}, {43, false}};
  Select({1});
  EXPECT_EQ(pm.CompatibilityUpdateNeeded(),
            (std::map<int, bool>{{22, false}, {23, true}, {43, true}}));
  int updates = PriceListUpdates();
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(log.ContainsPart("ScooterBuilder."));  // selecting never touches the model
}

TEST_F(SelectionTest, ResetProductPutsTheDefaultBackAndRaisesPartsChanged) {
  int raised = 0;
  auto* listener = t.scene.CreateNode("listener")->AddComponent<GameEventListener>();
  listener->gameEvent = t.partsChanged.get();
  listener->node()->SetActive(false);
  listener->node()->SetActive(true);
  listener->response.AddListener([&raised] { ++raised; });
  Select({1, 71, 99});
  pm.CompatibilityUpdateNeeded() = {{22, false}, {23, false}};
  log.Clear();

  pm.ResetProduct(22);
  EXPECT_TRUE(log.Contains("ResetProduct()"));
  EXPECT_TRUE(Built("ChangeBoard(0)"));
  EXPECT_EQ(Ids(), (std::vector<int>{71, 99}));
  EXPECT_EQ(pm.CompatibilityUpdateNeeded(), (std::map<int, bool>{{22, false}, {23, true}}));
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(PriceListUpdates(), 1);
  EXPECT_EQ(pm.lastUserActions.size(), 3u);  // no action for a reset

  pm.ResetProduct(44);  // compression goes back through the clamp task
  EXPECT_TRUE(Built("ChangeClamp(0)"));
  pm.ResetProduct(77);
  EXPECT_TRUE(log.Contains("Unknown category:77"));
  EXPECT_TRUE(Ids().empty());
  pm.ResetProduct(23);  // nothing of that category chosen: still refreshed and raised
  // Four resets give four raises, including the unknown category 77 and the empty category 23.
  EXPECT_EQ(raised, 4);
}

TEST_F(SelectionTest, ChangeProductOptionSetsTheVariantWithoutAnAction) {
  Select({61});
  auto red = P(61)->colorSizeOption->values[3];
  log.Clear();
  pm.ChangeProductOption(48, red);
  EXPECT_EQ(P(61)->selOptionValue, red);
  EXPECT_EQ(pm.lastUserActions.size(), 1u);
  EXPECT_EQ(PriceListUpdates(), 1);
  pm.ChangeProductOption(22, nullptr);  // nothing of that category: only the refresh
  EXPECT_EQ(P(61)->selOptionValue, red);
}

TEST_F(SelectionTest, ClearingEmptiesTheSelectionResetBuildForgetsEverything) {
  engine::Node* share = t.scene.CreateNode("ShareBtn");
  engine::Node* inactive = t.scene.CreateNode("Img_Inactive", share);
  inactive->SetActive(false);
  t.ui->shareBtn = share;
  pm.CompatibilityUpdateNeeded() = {{22, true}};
  Select({1, 11});
  pm.completeScooter = std::make_shared<Configuration>();

  pm.ClearSelectedProducts();
  EXPECT_TRUE(Ids().empty());
  EXPECT_TRUE(inactive->activeSelf());  // told the build is incomplete
  EXPECT_EQ(pm.lastUserActions.size(), 2u);
  EXPECT_NE(pm.completeScooter, nullptr);

  Select({21});
  auto incompatible = *pm.incompatibleTypes;
  pm.CompatibilityUpdateNeeded()[22] = true;
  pm.ResetBuild();
  EXPECT_TRUE(Ids().empty());
  EXPECT_TRUE(pm.lastUserActions.empty());
  EXPECT_EQ(pm.undoIndex, 0);
  EXPECT_FALSE(pm.CompatibilityUpdateNeeded()[22]);
  EXPECT_EQ(pm.completeScooter, nullptr);
  EXPECT_EQ(*pm.incompatibleTypes, incompatible);  // kept until the next selection
}

TEST_F(SelectionTest, StockOfOneProductAndItsChosenVariant) {
  struct Case {
    int inventory;
    int valueId;
    int valueInventory;
    bool hasValue;
    bool inStock;
  };
  // The product's own stock must be positive before the variant counts, so -1 fails even with 3 of
  // the variant. A variant whose id is 0 is ignored: the fifth case has variant stock 0 and is
  // still in stock.
  for (auto c :
       {Case{0, 0, 0, false, false}, Case{2, 0, 0, false, true}, Case{2, 5, 0, true, false},
        Case{2, 5, 3, true, true}, Case{2, 0, 0, true, true}, Case{-1, 5, 3, true, false}}) {
    Product p;
    p.inventory_level = c.inventory;
    if (c.hasValue) {
      p.selOptionValue = std::make_shared<ProductOptionValue>(c.valueId, "v", "SKU-123");
      p.selOptionValue->inventory_level = c.valueInventory;
    }
    EXPECT_EQ(pm.CheckIfSelectedProductIsInStock(p), c.inStock)
        << c.inventory << " " << c.valueId << " " << c.valueInventory;
  }
}

TEST_F(SelectionTest, StockOfTheBuildSkipsTheCompleteScootersParts) {
  EXPECT_TRUE(pm.CheckIfAllIndividualItemsAreInStock());  // empty selection
  EXPECT_FALSE(pm.CheckIfScooterIsInStock());
  Select({1, 90});  // the complete scooter's own record has no stock: never checked
  EXPECT_TRUE(pm.CheckIfAllIndividualItemsAreInStock());
  ASSERT_TRUE(pm.SelectProduct(61, "GRIP-RED"));  // last "GRIP-RED" has stock 4
  EXPECT_TRUE(pm.CheckIfAllIndividualItemsAreInStock());
  pm.ChangeProductOption(48, P(61)->colorSizeOption->values[3]);  // the red without stock
  EXPECT_FALSE(pm.CheckIfAllIndividualItemsAreInStock());

  pm.completeScooter = std::make_shared<Configuration>();
  pm.completeScooter->product_ids = {61, 11};
  EXPECT_TRUE(pm.CheckIfAllIndividualItemsAreInStock());  // the grips belong to it
  // The chosen grips are still out of stock at this point, so this answer comes from the complete
  // scooter and not from the selected parts.
  EXPECT_TRUE(pm.CheckIfScooterIsInStock());
  pm.completeScooter->archived = true;
  EXPECT_FALSE(pm.CheckIfScooterIsInStock());
}

// The type compares the selected parts with the ids of the complete scooter. A subset, 1 and 11
// out of 1, 11 and 21, is enough for SCOOTER; one part from outside, 61, makes it MIXED; an empty
// selection counts as SCOOTER when there is a complete scooter and as PARTS when there is none.
TEST_F(SelectionTest, CartTypeFollowsTheCompleteScooter) {
  EXPECT_EQ(pm.GetCartType(), Cart_Type::PARTS);  // empty, no complete scooter
  Select({1, 11});
  EXPECT_EQ(pm.GetCartType(), Cart_Type::PARTS);
  pm.completeScooter = std::make_shared<Configuration>();
  pm.completeScooter->product_ids = {1, 11, 21};
  EXPECT_EQ(pm.GetCartType(), Cart_Type::SCOOTER);
  EXPECT_TRUE(pm.IsPartOfComplete(21));
  EXPECT_FALSE(pm.IsPartOfComplete(22));
  Select({61});
  EXPECT_EQ(pm.GetCartType(), Cart_Type::MIXED);
  pm.ClearSelectedProducts();
  EXPECT_EQ(pm.GetCartType(), Cart_Type::SCOOTER);
  EXPECT_EQ(pm.GetConfigurationPrice({}), 0);
  EXPECT_EQ(pm.GetConfigurationPrice({1, 11, 21}), 0);
}

// Deck 2 is selected beforehand to show that loading replaces the old selection. The ids come in
// the order 41, 1, 61 and end up in category order, while 12345 is dropped before a sku is looked
// up for it.
TEST_F(SelectionTest, LoadingABuildSelectsEveryProductAndEndsWithAnEmptyHistory) {
  Select({2});
  Configuration saved;
  saved.product_ids = {41, 1, 61, 12345};
  saved.product_ids_with_sku = {"null", "null", "GRIP-RED"};  // one entry short
  t.ui->lastChangeWasMadeByUser = true;
  log.Clear();
  t.builder->LoadConfiguration(saved);
  EXPECT_FALSE(t.ui->lastChangeWasMadeByUser);
  EXPECT_EQ(Ids(), (std::vector<int>{1, 61, 41}));
  EXPECT_EQ(P(61)->selOptionValue, P(61)->colorSizeOption->values[4]);
  EXPECT_TRUE(pm.lastUserActions.empty());
  EXPECT_TRUE(log.ContainsPart("CreateStartScooter()"));
  // The start scooter has put -1 into the indices, so these checks need the part tasks to have
  // written the real catalogue index afterwards.
  for (const char* call : {"ChangeWheels(41)", "ChangeBoard(1)", "ChangeGrips(61)"})
    EXPECT_TRUE(Built(call)) << call;
  EXPECT_TRUE(log.ContainsPart("1 product id(s) of the build are not in the catalogue"));
}

}  // namespace
}  // namespace scooter
