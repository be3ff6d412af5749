#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "assembly/ScooterBuilder.h"
#include "assembly/testdata/PartFixtures.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Files.h"
#include "engine/scenefile/Resources.h"
#include "ui/BoolVariable.h"
#include "ui/GameEventListener.h"
#include "view/ARManager.h"

namespace scooter {
namespace {

using engine::Node;
using engine::Vector3;

// One product per category; none has a model of its own, so the part loader stores the
// category default for them. The griptape "Tape Pro" has one and is loaded as a model.
const char* kProducts = R"({"products": [
  {"id": 1, "name": "Deck A", "category": 22},
  {"id": 2, "name": "Deck B", "category": 22},
  {"id": 11, "name": "Fork A", "category": 23},
  {"id": 21, "name": "Bar A", "category": 43},
  {"id": 31, "name": "Clamp A", "category": 45},
  {"id": 41, "name": "Wheels A", "category": 42},
  {"id": 42, "name": "Wheels B", "category": 42},
  {"id": 51, "name": "Headset A", "category": 47},
  {"id": 61, "name": "Grips A", "category": 48},
  {"id": 71, "name": "Compression A", "category": 44},
  {"id": 81, "name": "Tape Plain", "category": 49},
  {"id": 82, "name": "Tape Pro", "category": 49, "model": "tape_pro"},
  {"id": 90, "name": "Complete", "category": 19}
]})";

const char* kCategories = R"({"categories": [
  {"id": 22, "order": 1}, {"id": 23, "order": 2}, {"id": 47, "order": 3}, {"id": 45, "order": 4},
  {"id": 44, "order": 5}, {"id": 43, "order": 6}, {"id": 48, "order": 7}, {"id": 42, "order": 8},
  {"id": 49, "order": 9}, {"id": 19, "order": 0}]})";

// Start-up with the fixture parts as defaults, then the test's catalogue and the default
// scooter built from it; `raised` counts the parts-changed events from then on.
void StartWithFixtures(testing::TestControllers& t, testing::PartFixtures& parts,
                       const char* products, int& raised) {
  ScooterBuilder& b = *t.builder;
  LoadManager& lm = *t.loader;
  parts.SetDefaults(lm);
  b.shadowDeck = parts.Plain("ShadowDeck", {0.2f, 0.001f, 0.6f});
  b.shadowFwheel = parts.Plain("ShadowF", {0.1f, 0.001f, 0.1f});
  b.shadowRwheel = parts.Plain("ShadowR", {0.1f, 0.001f, 0.1f});
  // Start-up: the build root, the catalogue, the bundle manifest (which fails against the
  // closed port), the default scooter.
  for (int i = 0; i < 600 && !t.api->IsReady(); ++i) t.scene.Step(1.0f / 60);
  ASSERT_TRUE(t.api->IsReady());
  t.api->CreateProducts(products);
  t.api->CreateCategories(kCategories);
  t.api->BuildCategoryLists();
  lm.Init();
  b.DeleteScooter();
  t.scene.Step(1.0f / 60);
  b.CreateStartScooter();
  auto* listener = t.scene.CreateNode("listener")->AddComponent<GameEventListener>();
  listener->gameEvent = t.partsChanged.get();
  listener->node()->SetActive(false);
  listener->node()->SetActive(true);
  listener->response.AddListener([&raised] { ++raised; });
  t.scene.Run(1, 1.0f / 60);
}

struct PartTaskTest : ::testing::Test {
  testing::TestControllers t;
  testing::PartFixtures parts;
  ScooterBuilder& b = *t.builder;
  LoadManager& lm = *t.loader;
  engine::LogCapture log;
  int raised = 0;

  void SetUp() override {
    StartWithFixtures(t, parts, kProducts, raised);
    log.Clear();
  }
  void Frames(int n) { t.scene.Run(n, 1.0f / 60); }
  std::vector<Node*> Parts() const {
    return {b.deck.get(),      b.fork.get(),     b.frontWheel.get(),
            b.rearWheel.get(), b.headset.get(),  b.clamp.get(),
            b.handlebar.get(), b.leftGrip.get(), b.rightGrip.get()};
  }
  // Every part sits where the placement rules put it against the parts present now.
  void ExpectAssembled() {
    auto near = [](const Vector3& a, const Vector3& c) { return glm::length(a - c) < 1e-4f; };
    auto at = [](Node* n, const char* point) {
      return ScooterBuilder::FindTransform(n, point)->position();
    };
    for (Node* n : Parts()) {
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->parent(), b.objParent.get()) << n->name();
    }
    EXPECT_TRUE(near(b.fork->position(), at(b.deck.get(), "_ForkPoint")));
    EXPECT_TRUE(near(b.headset->position(), at(b.deck.get(), "_HeadsetPoint")));
    EXPECT_TRUE(near(b.rearWheel->position(), at(b.deck.get(), "_RearWheel")));
    EXPECT_TRUE(near(b.frontWheel->position(), at(b.fork.get(), "_FrontWheel")));
    EXPECT_TRUE(near(b.clamp->position(), at(b.headset.get(), "_ClampPoint")));
    EXPECT_TRUE(near(b.handlebar->position(), at(b.headset.get(), "_ClampPoint")));
    EXPECT_TRUE(near(b.leftGrip->position(), at(b.handlebar.get(), "_LeftGripPoint")));
    EXPECT_TRUE(near(b.rightGrip->position(), at(b.handlebar.get(), "_RightGripPoint")));
    EXPECT_EQ(b.objParent->childCount(), 12);  // nine parts, three shadows, nothing left over
  }
  std::shared_ptr<engine::Texture> GripTapeOn(Node* deckNode) {
    auto* g = deckNode->GetComponent<ChangeGriptape>();
    return g->meshRenderer->sharedMaterials[0]->GetTexture("_GripTape");
  }
};

TEST_F(PartTaskTest, EachCategorySwapsItsNodeAndRepositionsItsDependants) {
  struct Case {
    int id;
    engine::Ptr<Node> ScooterBuilder::*node;
    int ScooterBuilder::*index;
  } cases[] = {
      {1, &ScooterBuilder::deck, &ScooterBuilder::deckIndex},
      {11, &ScooterBuilder::fork, &ScooterBuilder::forkIndex},
      {51, &ScooterBuilder::headset, &ScooterBuilder::headsetIndex},
      {31, &ScooterBuilder::clamp, &ScooterBuilder::clampIndex},
      {21, &ScooterBuilder::handlebar, &ScooterBuilder::handlebarIndex},
      {61, &ScooterBuilder::leftGrip, &ScooterBuilder::gripsIndex},
      {41, &ScooterBuilder::frontWheel, &ScooterBuilder::wheelIndex},
  };
  for (auto& c : cases) {
    Node* old = (b.*c.node).get();
    int before = raised;
    b.ChangeProduct(c.id);
    Frames(1);
    EXPECT_NE((b.*c.node).get(), old) << c.id;
    EXPECT_EQ(b.*c.index, 0) << c.id;
    EXPECT_EQ(raised, before + 1) << c.id;
    ExpectAssembled();
  }
  EXPECT_TRUE(log.Contains("ScooterBuilder.ChangeBoard(1)"));
}

TEST_F(PartTaskTest, ADeckSwapMovesEveryPartOntoTheNewDeck) {
  // A deck with its head tube further forward and higher: everything follows it.
  parts.forkPoint = {0, 0.09f, 0.36f};
  parts.rearWheelPoint = {0, 0.02f, -0.3f};
  parts.headTubeTilt = 10;
  lm.defaultDeck = parts.Deck("LongDeck");
  engine::Ptr<Node> oldDeck = b.deck;
  b.ChangeBoard(0);
  Frames(1);
  EXPECT_EQ(b.deck->name(), "LongDeck");
  EXPECT_FALSE(oldDeck);  // destroyed after the move
  ExpectAssembled();
  Vector3 tube = glm::normalize(parts.HeadsetPoint() - parts.forkPoint);
  EXPECT_NEAR(glm::dot(b.fork->up(), tube), 1.0f, 1e-5f);
  EXPECT_NEAR(glm::dot(b.handlebar->up(), tube), 1.0f, 1e-5f);
}

TEST_F(PartTaskTest, CompressionChangesNothingAndItsResetPutsTheDefaultClampBack) {
  std::vector<Node*> before = Parts();
  b.ChangeProduct(71);
  b.ChangeProduct(90);  // a complete scooter has no part task either
  Frames(2);
  EXPECT_EQ(Parts(), before);
  EXPECT_EQ(raised, 0);

  b.clampIndex = 0;
  b.ChangeToDefaultProduct(71);
  Frames(1);
  EXPECT_NE(b.clamp.get(), before[5]);
  EXPECT_EQ(b.clamp->name(), "DefaultClamp");
  EXPECT_EQ(b.clampIndex, -1);
  ExpectAssembled();
  b.ChangeToDefaultProduct(90);
  EXPECT_TRUE(log.Contains("Unknown category:19"));
}

TEST_F(PartTaskTest, WheelProductsPlaceTheirFrontAndRearChildren) {
  lm.defaultWheel = parts.Wheel("PairWheel", true);
  b.ChangeWheels(41);
  Frames(1);
  ASSERT_TRUE(b.frontWheel && b.rearWheel);
  EXPECT_EQ(b.frontWheel->name(), "Front");
  EXPECT_EQ(b.rearWheel->name(), "Rear");
  EXPECT_EQ(b.wheelIndex, 0);
  ExpectAssembled();  // no "Spare", no whole template, the old wheels gone

  // The default part is the whole template, children and all.
  b.ChangeWheels(0);
  Frames(1);
  EXPECT_EQ(b.frontWheel->name(), "PairWheel");
  EXPECT_EQ(b.frontWheel->childCount(), 3);
  EXPECT_EQ(b.wheelIndex, -1);
}

TEST_F(PartTaskTest, GripsGiveTwoNodesFacingTheBar) {
  Node* oldLeft = b.leftGrip.get();
  b.ChangeGrips(61);
  Frames(1);
  EXPECT_NE(b.leftGrip.get(), oldLeft);
  EXPECT_NE(b.leftGrip.get(), b.rightGrip.get());
  ExpectAssembled();
  Vector3 mid = ScooterBuilder::FindTransform(b.handlebar.get(), "_MidGripPoint")->position();
  EXPECT_NEAR(glm::dot(b.rightGrip->right(), glm::normalize(mid - b.rightGrip->position())), 1,
              1e-5f);
}

TEST_F(PartTaskTest, GriptapeTaskPutsTheTextureOnTheDeck) {
  auto tex = std::make_shared<engine::Texture>(2, 2);
  int pro = t.api->GetGriptapeIndex(82);
  // A griptape without a model: its entry stays absent and the deck keeps its look.
  b.ChangeGriptape(81);
  Frames(1);
  EXPECT_EQ(b.griptapeId, 81);
  EXPECT_EQ(b.griptapeIndex, t.api->GetGriptapeIndex(81));
  EXPECT_EQ(GripTapeOn(b.deck.get()), nullptr);
  EXPECT_EQ(raised, 1);
  // The template of the chosen griptape, once loaded, gives the texture.
  lm.griptapesPrefabs[pro] = parts.Griptape("TapePro", tex);
  b.griptapeId = 82;
  b.griptapeIndex = pro;
  // A deck that lost its component: logged, the build goes on.
  engine::DestroyImmediate(b.deck->GetComponent<ChangeGriptape>());
  b.ChangeGriptape(0);
  Frames(1);
  EXPECT_TRUE(log.Contains("TODO: MISSING ChangeGriptape COMPONENT"));
  EXPECT_EQ(b.griptapeIndex, -1);
}

TEST_F(PartTaskTest, ANewDeckKeepsTheChosenGriptapeOnceItsTemplateArrives) {
  auto tex = std::make_shared<engine::Texture>(2, 2);
  int pro = t.api->GetGriptapeIndex(82);
  b.griptapeId = 82;  // chosen, its model still loading
  b.griptapeIndex = pro;
  Node* oldDeck = b.deck.get();
  Node* oldFork = b.fork.get();
  Vector3 forkAt = b.fork->position();
  b.ChangeBoard(2);
  Frames(5);
  // Waiting: the old deck still carries the build.
  EXPECT_EQ(b.deck.get(), oldDeck);
  EXPECT_EQ(raised, 0);
  lm.griptapesPrefabs[pro] = parts.Griptape("TapePro", tex);
  Frames(2);
  ASSERT_NE(b.deck.get(), oldDeck);
  EXPECT_EQ(GripTapeOn(b.deck.get()), tex);
  EXPECT_EQ(b.fork.get(), oldFork);
  EXPECT_EQ(b.fork->position(), forkAt);
  EXPECT_EQ(raised, 1);
  ExpectAssembled();
}

TEST_F(PartTaskTest, AGriptapeThatNeverArrivesStillLetsTheNewDeckIn) {
  auto fallback = std::make_shared<engine::Texture>(2, 2);
  lm.defaultGriptape = fallback;
  // The griptape's model is fetched from a server that is not there: its entry stays empty.
  b.ChangeGriptape(82);
  Frames(1);
  EXPECT_EQ(b.griptapeIndex, t.api->GetGriptapeIndex(82));
  Node* oldDeck = b.deck.get();
  b.ChangeBoard(1);
  Frames(ScooterBuilder::kGriptapeWaitFrames - 5);
  EXPECT_EQ(b.deck.get(), oldDeck);
  EXPECT_EQ(lm.griptapesPrefabs[b.griptapeIndex], nullptr);
  Frames(10);
  EXPECT_NE(b.deck.get(), oldDeck);
  EXPECT_EQ(b.deckIndex, 0);
  EXPECT_EQ(GripTapeOn(b.deck.get()).get(), fallback.get());
  ExpectAssembled();
  EXPECT_EQ(t.ui->configLoadingBarCounter, 0);  // the failed load released the indicator

  // Clearing the griptape shows the default picture; so does a griptape colour without one.
  b.ChangeGriptape(0);
  Frames(1);
  EXPECT_EQ(GripTapeOn(b.deck.get()).get(), fallback.get());
  b.ChangeBoard(2);
  Frames(1);
  EXPECT_EQ(GripTapeOn(b.deck.get()), nullptr);  // no griptape chosen: the deck's own look
  b.ChangeGriptapeColor(std::make_shared<ProductOptionValue>(1, "Red", "TAPE-RED"));
  EXPECT_EQ(GripTapeOn(b.deck.get()).get(), fallback.get());
}

TEST_F(PartTaskTest, AClearDuringAPendingSwapLeavesTheDefaultBuild) {
  b.griptapeId = 82;
  b.griptapeIndex = t.api->GetGriptapeIndex(82);
  b.ChangeBoard(1);
  Frames(3);
  b.ResetBuild();
  Frames(1);
  std::vector<Node*> cleared = Parts();
  EXPECT_EQ(b.deck->name(), "DefaultDeck");
  EXPECT_EQ(b.griptapeIndex, -1);
  int afterClear = raised;
  // The old task's griptape shows up now: it must not bring its deck into the new build.
  lm.griptapesPrefabs[t.api->GetGriptapeIndex(82)] =
      parts.Griptape("TapePro", std::make_shared<engine::Texture>(2, 2));
  b.griptapeId = 82;  // even with a griptape chosen again
  b.griptapeIndex = t.api->GetGriptapeIndex(82);
  Frames(ScooterBuilder::kGriptapeWaitFrames + 2);
  EXPECT_EQ(Parts(), cleared);
  EXPECT_EQ(b.deckIndex, -1);
  EXPECT_EQ(raised, afterClear);
  ExpectAssembled();
  EXPECT_TRUE(log.ContainsPart("btn_clear"));
}

TEST_F(PartTaskTest, ClearingInARModeLeavesARModeFirst) {
  auto* ar = t.scene.CreateNode("ARManager")->AddComponent<ARManager>();
  ar->movableObject = b.objParent;
  ar->SwitchToARMode();
  EXPECT_EQ(b.objParent->position(), Vector3(0, 10, 0));
  b.ChangeBoard(1);
  Frames(1);
  t.products->SelectProduct(1);
  log.Clear();
  b.ResetBuild();
  EXPECT_FALSE(ar->arMode);
  EXPECT_EQ(b.objParent->position(), Vector3(0));
  auto line = [&](const std::string& text) {
    auto texts = log.Texts();
    return std::find(texts.begin(), texts.end(), text) - texts.begin();
  };
  // Normal mode and the parts tab come before the build is replaced and the UI reset.
  EXPECT_LT(line("UIManager.SwitchToPartsTab()"), line("CreateStartScooter()"));
  EXPECT_LT(line("CreateStartScooter()"), line("UIManager.ResetActiveProducts()"));
  EXPECT_LT(line("UIManager.ResetActiveProducts()"), line("UIManager.ResetUndoRedoTrash()"));
  EXPECT_LT(line("UIManager.ResetUndoRedoTrash()"), static_cast<long>(log.Texts().size()));
  EXPECT_TRUE(t.products->selectedProducts.empty());
  EXPECT_EQ(b.deckIndex, -1);
  Frames(1);
  ExpectAssembled();
  // Outside AR mode a clear does not touch the view.
  log.Clear();
  b.ResetBuild();
  EXPECT_FALSE(log.Contains("UIManager.SwitchToPartsTab()"));
}

TEST_F(PartTaskTest, OverlappingSelectionsOfOneCategoryLeaveTheLatest) {
  b.griptapeId = 82;
  b.griptapeIndex = t.api->GetGriptapeIndex(82);
  b.ChangeBoard(1);
  Frames(2);
  b.ChangeBoard(2);
  Frames(2);
  EXPECT_EQ(b.deckIndex, 1);
  lm.griptapesPrefabs[b.griptapeIndex] =
      parts.Griptape("TapePro", std::make_shared<engine::Texture>(2, 2));
  Frames(2);
  EXPECT_EQ(b.deckIndex, 1);
  EXPECT_EQ(raised, 2);
  ExpectAssembled();  // one deck only: the first task's deck was replaced by the second's
}

TEST_F(PartTaskTest, LoadingABuildOfEightPartsCompletesIt) {
  Configuration saved;
  saved.product_ids = {61, 41, 21, 31, 51, 11, 1, 81};
  saved.product_ids_with_sku = std::vector<std::string>(8, "null");
  b.LoadConfiguration(saved);
  Frames(3);
  EXPECT_TRUE(b.CheckIfCurBuildCompleted());
  EXPECT_TRUE(t.scooterComplete->Value());
  for (int i : {b.deckIndex, b.forkIndex, b.wheelIndex, b.headsetIndex, b.clampIndex,
                b.handlebarIndex, b.gripsIndex, b.griptapeIndex})
    EXPECT_GE(i, 0);
  EXPECT_EQ(t.products->selectedProducts.size(), 8u);
  EXPECT_TRUE(t.products->lastUserActions.empty());
  ExpectAssembled();

  // Without the clamp the build is not complete.
  saved.product_ids = {61, 41, 21, 51, 11, 1, 81};
  b.LoadConfiguration(saved);
  Frames(3);
  EXPECT_FALSE(t.scooterComplete->Value());
  ExpectAssembled();
}

// A build naming thousands of ids (a damaged autosave, a hostile list) loads what selecting
// them in turn would leave, one part per category, with one part task each.
TEST_F(PartTaskTest, ABuildOfThousandsOfIdsLoadsTheLastOfEachCategoryOnce) {
  Configuration saved;
  for (int round = 0; round < 5000; ++round)
    for (int id : {1, 11, 41, 2, 42, 999, 61}) saved.product_ids.push_back(id);
  saved.product_ids_with_sku.assign(saved.product_ids.size(), "null");
  log.Clear();
  b.LoadConfiguration(saved);
  Frames(3);
  std::vector<int> selected;
  for (auto& p : t.products->selectedProducts) selected.push_back(p->id);
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, (std::vector<int>{2, 11, 42, 61}));
  int tasks = 0;
  for (auto& line : log.Texts()) tasks += line.rfind("ScooterBuilder.Change", 0) == 0;
  EXPECT_EQ(tasks, 4);
  EXPECT_TRUE(log.ContainsPart("5000 product id(s) of the build are not in the catalogue"));
  EXPECT_EQ(b.deckIndex, t.api->GetDeckIndex(2));
  EXPECT_EQ(b.wheelIndex, t.api->GetWheelsIndex(42));
  ExpectAssembled();
}

TEST_F(PartTaskTest, TheDigitOneKeySweepsTheCatalogue) {
  engine::Input::FeedKey(engine::KeyCode::Alpha1, true);
  Frames(1);
  engine::Input::FeedKey(engine::KeyCode::Alpha1, false);
  Frames(60);
  for (const char* call : {"ChangeBoard(1)", "ChangeBoard(2)", "ChangeFork(11)", "ChangeWheels(42)",
                           "ChangeGriptape(82)"})
    EXPECT_TRUE(log.Contains(std::string("ScooterBuilder.") + call)) << call;
  EXPECT_FALSE(log.ContainsPart("(90)"));  // complete scooters are skipped
  ExpectAssembled();
}

// Products whose models are packaged with the app arrive one frame after they are asked
// for; products without a model get the category default at once. Mixing the two makes the
// tasks of a selection finish out of order.
const char* kPackagedProducts = R"({"products": [
  {"id": 1, "name": "Deck Packaged", "category": 22, "model": "deck_pk"},
  {"id": 2, "name": "Deck Plain", "category": 22},
  {"id": 11, "name": "Fork A", "category": 23},
  {"id": 21, "name": "Bar Packaged", "category": 43, "model": "bar_pk"},
  {"id": 31, "name": "Clamp A", "category": 45},
  {"id": 41, "name": "Wheels Packaged", "category": 42, "model": "wheels_pk"},
  {"id": 42, "name": "Wheels Plain", "category": 42},
  {"id": 51, "name": "Headset A", "category": 47},
  {"id": 61, "name": "Grips A", "category": 48},
  {"id": 81, "name": "Tape Plain", "category": 49}
]})";

std::string PackagedTemplate(int id, const std::string& name, const std::string& attachPoints) {
  return R"({"nodes": [{"name": ")" + name +
         R"(", "components": [{"type": "ABProductData", "id": )" + std::to_string(id) +
         R"(, "productPrefab": {"node": "."}}], "children": [)" + attachPoints + "]}]}";
}

struct PackagedContent {
  std::string dir;
  PackagedContent() {
    char tmpl[] = "/tmp/scooter_content_XXXXXX";
    dir = mkdtemp(tmpl);
    std::filesystem::copy(std::string(CATALOGUE_TESTDATA) + "/json", dir + "/json");
    auto point = [](const char* name, const char* pos) {
      return std::string(R"({"name": ")") + name + R"(", "transform": {"position": )" + pos + "}}";
    };
    Write("deck_pk", PackagedTemplate(1, "PackagedDeck",
                                      point("_ForkPoint", "[0, 0.2, 0.4]") + "," +
                                          point("_HeadsetPoint", "[0, 0.33, 0.38]") + "," +
                                          point("_RearWheel", "[0, 0.05, -0.3]")));
    Write("bar_pk", PackagedTemplate(21, "PackagedBar",
                                     point("_LeftGripPoint", "[-0.3, 0.62, 0]") + "," +
                                         point("_RightGripPoint", "[0.3, 0.62, 0]") + "," +
                                         point("_MidGripPoint", "[0, 0.62, 0]")));
    Write("wheels_pk",
          PackagedTemplate(41, "PackagedWheels", R"({"name": "Front"}, {"name": "Rear"})"));
    engine::Resources::ClearCache();
  }
  ~PackagedContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    engine::Resources::ClearCache();
  }
  void Write(const std::string& bundle, const std::string& json) {
    engine::Files::WriteAllBytes(dir + "/prefabs/" + bundle + "/product.json", json);
  }
};

struct PackagedTaskTest : ::testing::Test {
  PackagedContent content;
  testing::TestControllers t{content.dir};
  testing::PartFixtures parts;
  ScooterBuilder& b = *t.builder;
  LoadManager& lm = *t.loader;
  int raised = 0;

  void SetUp() override { StartWithFixtures(t, parts, kPackagedProducts, raised); }
  void Frames(int n) { t.scene.Run(n, 1.0f / 60); }
  int Children() const { return b.objParent->childCount(); }
};

TEST_F(PackagedTaskTest, APackagedWheelProductPlacesItsFrontAndRearChildren) {
  Node* oldFront = b.frontWheel.get();
  b.ChangeWheels(41);
  EXPECT_EQ(b.frontWheel.get(), oldFront);  // the model is read in the next frame
  Frames(2);
  ASSERT_TRUE(b.frontWheel && b.rearWheel);
  EXPECT_EQ(b.frontWheel->name(), "Front");
  EXPECT_EQ(b.rearWheel->name(), "Rear");
  EXPECT_LT(glm::length(b.frontWheel->position() -
                        ScooterBuilder::FindTransform(b.fork.get(), "_FrontWheel")->position()),
            1e-5f);
  EXPECT_EQ(b.wheelIndex, t.api->GetWheelsIndex(41));
  EXPECT_EQ(Children(), 12);
  EXPECT_EQ(t.ui->configLoadingBarCounter, 0);
}

TEST_F(PackagedTaskTest, AWheelSwapPendingAcrossAClearLeavesTheNewWheelsAlone) {
  b.ChangeWheels(41);
  b.ResetBuild();
  Node* front = b.frontWheel.get();
  Node* rear = b.rearWheel.get();
  Frames(3);
  EXPECT_EQ(b.frontWheel.get(), front);
  EXPECT_EQ(b.rearWheel.get(), rear);
  EXPECT_EQ(b.frontWheel->name(), "DefaultWheel");
  EXPECT_EQ(b.wheelIndex, -1);
  EXPECT_EQ(Children(), 12);
}

TEST_F(PackagedTaskTest, ADeckPendingAcrossABuildLoadStaysOutOfTheNewBuild) {
  b.ChangeBoard(1);
  Configuration saved;
  saved.product_ids = {2, 42};
  saved.product_ids_with_sku = {"null", "null"};
  b.LoadConfiguration(saved);
  Node* loaded = b.deck.get();  // deck 2 has no model of its own: swapped at once
  Frames(3);
  EXPECT_EQ(b.deck.get(), loaded);
  EXPECT_EQ(b.deck->name(), "DefaultDeck");
  EXPECT_EQ(b.deckIndex, t.api->GetDeckIndex(2));
  EXPECT_EQ(Children(), 12);
}

TEST_F(PackagedTaskTest, OverlappingSelectionsInstantiateTheLatestTemplate) {
  // The packaged deck asked first finishes last: it takes the index of the latest choice.
  b.ChangeBoard(1);
  b.ChangeBoard(2);
  Frames(3);
  EXPECT_EQ(b.deckIndex, t.api->GetDeckIndex(2));
  EXPECT_EQ(b.deck->name(), "DefaultDeck");
  EXPECT_EQ(Children(), 12);
  // Wheels keep their own index: the task that finishes last leaves its wheels.
  b.ChangeWheels(41);
  b.ChangeWheels(42);
  Frames(3);
  EXPECT_EQ(b.frontWheel->name(), "Front");
  EXPECT_EQ(b.wheelIndex, t.api->GetWheelsIndex(41));
  EXPECT_EQ(Children(), 12);
}

TEST_F(PackagedTaskTest, ABuildWhoseTasksFinishInAnyOrderEndsComplete) {
  Configuration saved;
  saved.product_ids = {1, 11, 51, 31, 21, 61, 41, 81};
  saved.product_ids_with_sku = std::vector<std::string>(8, "null");
  raised = 0;
  b.LoadConfiguration(saved);
  int immediate = raised;
  EXPECT_EQ(immediate, 5);  // fork, headset, clamp, grips and griptape have no model
  Frames(3);
  EXPECT_EQ(raised, 8);
  EXPECT_TRUE(t.scooterComplete->Value());
  EXPECT_EQ(b.deck->name(), "PackagedDeck");
  EXPECT_EQ(b.handlebar->name(), "PackagedBar");
  EXPECT_EQ(b.rearWheel->name(), "Rear");
  // Parts swapped early were moved onto the deck and bar that came later.
  auto at = [](Node* n, const char* point) {
    return ScooterBuilder::FindTransform(n, point)->position();
  };
  EXPECT_LT(glm::length(b.fork->position() - at(b.deck.get(), "_ForkPoint")), 1e-5f);
  EXPECT_LT(glm::length(b.headset->position() - at(b.deck.get(), "_HeadsetPoint")), 1e-5f);
  EXPECT_LT(glm::length(b.leftGrip->position() - at(b.handlebar.get(), "_LeftGripPoint")), 1e-5f);
  EXPECT_LT(glm::length(b.rearWheel->position() - at(b.deck.get(), "_RearWheel")), 1e-5f);
  EXPECT_EQ(Children(), 12);
  EXPECT_EQ(t.ui->configLoadingBarCounter, 0);
}

}  // namespace
}  // namespace scooter
