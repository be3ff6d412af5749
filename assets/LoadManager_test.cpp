/*
 * Drives LoadManager's coroutine loads frame by frame against a bundle store served over local
 * HTTP. SetUp builds the store, fills the catalogue lists and finishes the manifest load before a
 * test body runs. A test then either runs a load to its end with Load, or keeps the task handle to
 * look at the state between two steps. The checks compare the prefab slot at the product's place
 * in its catalogue list, the bundle address recorded per category in loadedParts, the server's
 * request log and the counter behind the loading indicator.
 */
#include "assets/LoadManager.h"

#include <gtest/gtest.h>

#include "assets/ABProductData.h"
#include "assets/AssetBundleLoader.h"
#include "assets/testdata/AssetStore.h"
#include "engine/core/LogCapture.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/MeshFilter.h"

namespace scooter {
namespace {

using engine::Node;
using engine::Ptr;
using testing::AssetStore;
using testing::MakeProduct;
using testing::StepUntil;

// Category ids that MakeProduct writes into Product::category; the category decides which prefab
// array and which default a load uses.
constexpr int kDeck = 22, kGriptape = 49, kWheels = 42;

// The catalogue lists, the loading indicator and the model loader in a headless scene; the
// bundle store has decks A and B, a wheel and a model without ABProductData.
class LoadManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The number becomes part of the template's root name, so a slot holding "Model_1" proves that
    // the tree came from this bundle.
    store_.AddModel("deck_a", 1);
    store_.AddModel("decks/blue", 2);
    store_.AddModel("wheel_w", 3);
    store_.AddModel("bare", 4, /*withData=*/false);
    // Has to be written before Build, which packs the model folders; it gives the "bare" bundle an
    // extra asset for the diagnostic test to report.
    engine::Files::WriteAllBytes((store_.dir / "models/bare/notes.txt").string(), "left over");
    std::string error;
    ASSERT_TRUE(store_.Build(&error)) << error;

    // Controllers whose own start-up is not under test sit in a hidden node.
    Node* hidden = scene_.CreateNode("Hidden");
    // Starts inactive, so activeSelf() later tells whether a load switched the indicator on.
    hidden->SetActive(false);
    indicator_ = scene_.CreateNode("LoadingBarConfigurator");
    indicator_->SetActive(false);
    ui_ = scene_.CreateNode("UIManager", hidden)->AddComponent<UIManager>();
    ui_->loadingBarConfigurator = indicator_;
    api_ = scene_.CreateNode("ServerAPI", hidden)->AddComponent<ServerAPI>();
    deckA_ = MakeProduct(1, kDeck, "deck_a", "A deck");
    deckB_ = MakeProduct(2, kDeck, "Decks/Blue", "B deck");
    // MakeProduct sets hasModel to false for the name "fake", although the bundle name is filled
    // in.
    noModel_ = MakeProduct(5, kDeck, "fake", "C deck");
    // Listed in the catalogue but not added to the store, so the server answers its request with
    // 404.
    missing_ = MakeProduct(6, kDeck, "deck_missing", "D deck");
    bare_ = MakeProduct(4, kDeck, "bare", "E deck");
    // The order fixes the slots: a product's position here is its index in deckPrefabs, so
    // noModel_ is 2, missing_ is 3 and bare_ is 4.
    api_->allDecks = {deckA_, deckB_, noModel_, missing_, bare_};
    wheel_ = MakeProduct(3, kWheels, "wheel_w");
    api_->allWheels = {wheel_};
    griptape_ = MakeProduct(7, kGriptape, "fake");
    griptapeMissing_ = MakeProduct(8, kGriptape, "tape_missing");
    api_->allGriptapes = {griptape_, griptapeMissing_};

    defaults_ = scene_.CreateNode("Defaults");
    defaults_->SetActive(false);
    lm_ = scene_.CreateNode("LoadManager")->AddComponent<LoadManager>();
    lm_->defaultDeck = scene_.CreateNode("DefaultDeck", defaults_);
    lm_->defaultWheel = scene_.CreateNode("DefaultWheel", defaults_);
    lm_->Init();
    // The manifest first, as the start-up does.
    engine::TaskHandle init = lm_->StartTask(lm_->Initialize());
    ASSERT_TRUE(StepUntil(scene_, [&] { return init.Done(); }));
    ASSERT_TRUE(AssetBundleLoader::AssetBundleManifest());
  }

  // Runs one load to its end; returns the number of frames it took after its first step.
  int Load(const std::shared_ptr<Product>& p, int* callbacks = nullptr) {
    // The pointer is captured by value because the callback may run many frames later; a null
    // pointer means the caller does not count calls.
    engine::TaskHandle h = lm_->StartTask(lm_->LoadPartAsync(p, [callbacks] {
      if (callbacks) ++*callbacks;
    }));
    int frames = 0;
    // The frame limit turns a load that never finishes into a failed Done() check instead of a
    // hanging test.
    while (h.Running() && frames < 1200) {
      scene_.Step(1.0f / 60);
      engine::Http::WaitForActivity(5);
      ++frames;
    }
    EXPECT_TRUE(h.Done());
    return frames;
  }

  // Full address of a bundle, the form in which loadedParts records it and FindRef looks it up.
  // Spelling does not matter: "Wheel_W" and "wheel_w" are expected to give the same key.
  std::string Key(const std::string& name) {
    return AssetBundleLoader::GetAssetBundleURL(name, true);
  }

  // Declared before the scene and so destroyed after it: the components are gone before the server
  // stops and its folders are removed.
  AssetStore store_;
  engine::Scene scene_;
  Node* indicator_ = nullptr;
  Node* defaults_ = nullptr;
  UIManager* ui_ = nullptr;
  ServerAPI* api_ = nullptr;
  LoadManager* lm_ = nullptr;
  std::shared_ptr<Product> deckA_, deckB_, noModel_, missing_, bare_, wheel_, griptape_,
      griptapeMissing_;
};

// StartTask runs the coroutine up to its first suspension. With hasModel false the load must not
// suspend at all, so the handle is done before any Step, and neither the counter nor the request
// log has moved.
TEST_F(LoadManagerTest, WithoutAModelTheDefaultIsStoredInTheFirstStep) {
  int callbacks = 0;
  size_t requests = store_.RequestCount();
  engine::TaskHandle h = lm_->StartTask(lm_->LoadPartAsync(noModel_, [&] { ++callbacks; }));
  EXPECT_TRUE(h.Done());  // no frame was needed
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(lm_->deckPrefabs[2], lm_->defaultDeck);
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
  EXPECT_FALSE(indicator_->activeSelf());
  EXPECT_EQ(store_.RequestCount(), requests);
  EXPECT_TRUE(lm_->loadedParts.empty());
}

TEST_F(LoadManagerTest, APackagedModelIsUsedOneFrameLaterWithoutARequest) {
  // Written to the packaged content folder, not to the store. The same id yields the root name
  // "Packaged_1" here and "Model_1" in the bundle, which tells the two sources apart.
  store_.AddPackagedModel("deck_a", 1);
  size_t requests = store_.RequestCount();
  int callbacks = 0;
  engine::TaskHandle h = lm_->StartTask(lm_->LoadPartAsync(deckA_, [&] { ++callbacks; }));
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(ui_->configLoadingBarCounter, 1);
  EXPECT_TRUE(indicator_->activeSelf());
  scene_.Step(1.0f / 60);
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(callbacks, 1);
  ASSERT_TRUE(lm_->deckPrefabs[0]);
  EXPECT_EQ(lm_->deckPrefabs[0]->name(), "Packaged_1");
  EXPECT_EQ(lm_->deckPrefabs[0]->GetComponent<ABProductData>()->id, 1);
  EXPECT_EQ(store_.RequestCount(), requests);
  // No bundle was opened, so there is nothing for the next deck load to close.
  EXPECT_TRUE(lm_->loadedParts.empty());
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
}

TEST_F(LoadManagerTest, DeckAThenDeckBClosesAsBundleFirstAndKeepsAsTemplate) {
  int callbacks = 0;
  Load(deckA_, &callbacks);
  EXPECT_EQ(callbacks, 1);
  Ptr<Node> a = lm_->deckPrefabs[0];
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "Model_1");
  EXPECT_NE(a, lm_->defaultDeck);
  EXPECT_TRUE(a->GetComponentInChildren<engine::MeshFilter>(true));
  EXPECT_EQ(lm_->loadedParts.at("deck"), Key("deck_a"));
  ASSERT_TRUE(AssetBundleLoader::FindRef(Key("deck_a")));
  // A copy placed in the build from A's template.
  Node* placed = engine::Instantiate(*a, scene_.CreateNode("ObjParent"));

  // Only the first step has run when this returns, which makes the order of closing and requesting
  // visible.
  engine::TaskHandle h = lm_->StartTask(lm_->LoadPartAsync(deckB_));
  // The first step closed A's bundle before B's request went out.
  EXPECT_FALSE(AssetBundleLoader::FindRef(Key("deck_a")));
  ASSERT_TRUE(StepUntil(scene_, [&] { return h.Done(); }));
  EXPECT_EQ(store_.RequestsFor("Android/decks/blue"), 1u);  // lower-cased address
  ASSERT_TRUE(lm_->deckPrefabs[1]);
  EXPECT_EQ(lm_->deckPrefabs[1]->name(), "Model_2");
  EXPECT_EQ(lm_->loadedParts.at("deck"), Key("Decks/Blue"));
  // A's template and the build's copy of it are intact.
  ASSERT_TRUE(lm_->deckPrefabs[0]);
  EXPECT_EQ(lm_->deckPrefabs[0]->name(), "Model_1");
  EXPECT_TRUE(placed->GetComponentInChildren<engine::MeshFilter>(true));
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
  EXPECT_FALSE(indicator_->activeSelf());
}

TEST_F(LoadManagerTest, LoadingTheSameDeckTwiceFetchesItAgain) {
  Load(deckA_);
  Load(deckA_);
  EXPECT_EQ(store_.RequestsFor("Android/deck_a"), 1u);  // the second came from the cache
  // The bundle being loaded is also the one recorded for the category, so the load must end with
  // it referenced, not closed as the previous part.
  EXPECT_TRUE(AssetBundleLoader::FindRef(Key("deck_a")));
  EXPECT_EQ(lm_->deckPrefabs[0]->name(), "Model_1");
}

TEST_F(LoadManagerTest, FailuresStoreTheVeryDefaultObjectAndReleaseTheIndicator) {
  engine::LogCapture log;
  int callbacks = 0;
  Load(missing_, &callbacks);
  EXPECT_EQ(callbacks, 1);
  // Comparing raw pointers demands the default node itself; a copy of it would fail.
  EXPECT_EQ(lm_->deckPrefabs[3].get(), lm_->defaultDeck.get());
  EXPECT_EQ(lm_->loadedParts.at("deck"), Key("deck_missing"));  // recorded all the same
  EXPECT_TRUE(log.ContainsPart("404"));

  Load(bare_, &callbacks);  // a model without ABProductData
  // The count carries on from the first load, so 2 means one callback for each failure.
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(lm_->deckPrefabs[4].get(), lm_->defaultDeck.get());
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
  EXPECT_FALSE(indicator_->activeSelf());
}

// Covers both ways to end without a model, hasModel false and a 404. Griptape has no default to
// fall back on, so the slots stay null.
TEST_F(LoadManagerTest, GriptapeWithoutAModelStaysAbsent) {
  Load(griptape_);
  Load(griptapeMissing_);
  EXPECT_FALSE(lm_->griptapesPrefabs[0]);
  EXPECT_FALSE(lm_->griptapesPrefabs[1]);
  EXPECT_EQ(lm_->GetDefaultPart(*griptape_), nullptr);
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
}

TEST_F(LoadManagerTest, AProductNotInItsListStoresNothingButEnds) {
  // The category and the bundle are valid, but id 99 is in no catalogue list, so there is no index
  // to store under. The callback and the indicator's release are still due.
  auto stray = MakeProduct(99, kDeck, "deck_a");
  int callbacks = 0;
  Load(stray, &callbacks);
  EXPECT_EQ(callbacks, 1);
  for (auto& entry : lm_->deckPrefabs) EXPECT_FALSE(entry);
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
}

TEST_F(LoadManagerTest, OverlappingLoadsOfTwoCategoriesEachMakeTheirPair) {
  ui_->ShowLoadingBarForConfigurator();  // something else still loading
  engine::TaskHandle deck = lm_->StartTask(lm_->LoadPartAsync(deckA_));
  engine::TaskHandle wheel = lm_->StartTask(lm_->LoadPartAsync(wheel_));
  // One from the direct call above and one from each of the two loads. When both loads are done, 1
  // is left and the indicator has to stay on.
  EXPECT_EQ(ui_->configLoadingBarCounter, 3) << deck.Done() << wheel.Done();
  ASSERT_TRUE(StepUntil(scene_, [&] { return deck.Done() && wheel.Done(); }));
  EXPECT_EQ(ui_->configLoadingBarCounter, 1);
  EXPECT_TRUE(indicator_->activeSelf());
  EXPECT_EQ(lm_->wheelPrefabs[0]->name(), "Model_3");
  // One record per category, so the wheel does not displace the deck.
  EXPECT_EQ(lm_->loadedParts.size(), 2u);
  ui_->HideLoadingBarConfigurator();
  EXPECT_FALSE(indicator_->activeSelf());
}

// Stopping ends the coroutine at its suspension point, and the code after that point never runs;
// the hide has to happen all the same. Done() is true for a stopped task too, so by itself it does
// not prove that a load completed.
TEST_F(LoadManagerTest, ALoadCutShortStillHidesTheIndicator) {
  engine::TaskHandle h = lm_->StartTask(lm_->LoadPartAsync(deckA_));
  EXPECT_EQ(ui_->configLoadingBarCounter, 1);
  lm_->StopAllTasks();
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(ui_->configLoadingBarCounter, 0);
  EXPECT_FALSE(indicator_->activeSelf());
}

TEST_F(LoadManagerTest, DefaultsAndArraysByCategory) {
  EXPECT_EQ(lm_->GetDefaultPart(*deckA_), lm_->defaultDeck);
  EXPECT_EQ(lm_->GetDefaultPart(*wheel_), lm_->defaultWheel);
  EXPECT_EQ(lm_->GetDefaultPart(*MakeProduct(9, 19, "")), nullptr);
  Ptr<Node> n = scene_.CreateNode("N");
  lm_->SetArrayValue(*MakeProduct(9, 19, ""), 0, n);  // complete scooters: nothing
  lm_->SetArrayValue(*wheel_, 0, n);
  EXPECT_EQ(lm_->wheelPrefabs[0], n);
  // Makes a record by hand, without a bundle open behind it, for the unload call below.
  lm_->AddToLoadedpaths("wheels", "Wheel_W");
  EXPECT_EQ(lm_->loadedParts.at("wheels"), Key("wheel_w"));
  lm_->UnloadPreviousPartIfloaded("wheels");  // nothing loaded under it: no change
  EXPECT_EQ(lm_->loadedParts.size(), 1u);
}

TEST_F(LoadManagerTest, DiagnosticLoadsByBundleName) {
  engine::LogCapture log;
  engine::TaskHandle check = lm_->StartTask(lm_->CheckABForExcessiveItems({"deck_a", "bare"}));
  ASSERT_TRUE(StepUntil(scene_, [&] { return check.Done(); }));
  EXPECT_TRUE(log.Contains("notes.txt"));  // the one asset that is no product model
  EXPECT_FALSE(log.Contains("product.glb"));
  // A bundle with nothing but its product model is closed again after the check, while one with an
  // extra asset stays open. Both are looked up by the address form that the `false` argument
  // gives, not by Key().
  EXPECT_FALSE(AssetBundleLoader::FindRef(AssetBundleLoader::GetAssetBundleURL("deck_a", false)));
  EXPECT_TRUE(AssetBundleLoader::FindRef(AssetBundleLoader::GetAssetBundleURL("bare", false)));

  engine::TaskHandle place = lm_->StartTask(lm_->InstantiateGameObjectAsync("deck_a", "product"));
  ASSERT_TRUE(StepUntil(scene_, [&] { return place.Done(); }));
  // The placed node carries the root name from the template, not the asset name "product".
  Node* placed = scene_.Find("/Model_1");
  ASSERT_TRUE(placed);
  EXPECT_TRUE(placed->GetComponent<ABProductData>());
  EXPECT_TRUE(log.ContainsPart("product was loaded successfully in "));
  // The bundle exists but the asset does not; the task must still end, and the log line reports
  // the failure.
  engine::TaskHandle none = lm_->StartTask(lm_->InstantiateGameObjectAsync("deck_a", "nothing"));
  ASSERT_TRUE(StepUntil(scene_, [&] { return none.Done(); }));
  EXPECT_TRUE(log.ContainsPart("nothing was not loaded successfully in "));
}

}  // namespace
}  // namespace scooter
