/*
 * Feeds the D key to a PreloadBundleManager in a headless scene and checks which files it requests
 * from a local bundle server, in what order, and what is on disk afterwards. Each test sets up
 * packs and catalogue, presses the key and steps frames until downloading() turns false. The
 * store's request log and the captured log messages show what happened in between.
 */
#include "assets/PreloadBundleManager.h"

#include <gtest/gtest.h>

#include "assets/AssetBundleLoader.h"
#include "assets/testdata/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"

namespace scooter {
namespace {

using testing::AssetStore;
using testing::MakeProduct;
using testing::StepUntil;

class PreloadBundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_.AddModel("deck1", 5);
    store_.AddModel("Decks/Blue", 3);
    std::string error;
    ASSERT_TRUE(store_.Build(&error)) << error;
    // Nodes below an inactive parent do not start up, so ServerAPI serves only as a holder for the
    // product list.
    engine::Node* hidden = scene_.CreateNode("Hidden");
    hidden->SetActive(false);
    api_ = scene_.CreateNode("ServerAPI", hidden)->AddComponent<ServerAPI>();
    // Catalogue order: 3 before 5.
    api_->allProducts = {MakeProduct(3, 22, "Decks/Blue"), MakeProduct(4, 22, "deck1"),
                         MakeProduct(5, 22, "deck1"), MakeProduct(6, 22, "")};
    pm_ = scene_.CreateNode("Preload")->AddComponent<PreloadBundleManager>();
    scene_.Step(1.0f / 60);
  }

  // The key counts as pressed for the one frame stepped here; releasing it afterwards lets the
  // next call register as a new press.
  void PressD() {
    engine::Input::FeedKey(engine::KeyCode::D, true);
    scene_.Step(1.0f / 60);
    engine::Input::FeedKey(engine::KeyCode::D, false);
  }

  std::string Local(const std::string& rel) {
    return AssetBundleLoader::GetLocalAssetBundlePath(rel);
  }

  AssetStore store_;
  engine::Scene scene_;
  ServerAPI* api_ = nullptr;
  PreloadBundleManager* pm_ = nullptr;
};

TEST_F(PreloadBundleManagerTest, APackDownloadsEachBundleOnceInCatalogueOrderWithItsManifest) {
  // Ids out of order and doubled: the catalogue decides, so 3 (Decks/Blue) comes before 5 (deck1),
  // each once. Product 4 shares deck1 but belongs to the second pack, which the key does not
  // start.
  pm_->bundlePacks = {BundlePack{"first", {5, 3, 5}}, BundlePack{"second", {4}}};
  engine::LogCapture log;
  PressD();
  EXPECT_TRUE(pm_->downloading());
  PressD();  // while the pack is downloading: ignored
  ASSERT_TRUE(StepUntil(scene_, [&] { return !pm_->downloading(); }));
  // The server's threads append to the list under this mutex. It is held to the end of the test,
  // so RequestCount(), which locks it too, must not be called from here on.
  std::lock_guard lock(store_.m);
  EXPECT_EQ(store_.requests,
            (std::vector<std::string>{"Android/decks/blue", "Android/decks/blue.manifest",
                                      "Android/deck1", "Android/deck1.manifest"}));
  // Stored under the catalogue's spelling, where the bundle loader looks first.
  EXPECT_EQ(engine::Files::ReadAllBytes(Local("Decks/Blue")),
            engine::Files::ReadAllBytes((store_.dir / "store/Android/decks/blue").string()));
  EXPECT_TRUE(engine::Files::Exists(Local("Decks/Blue.manifest")));
  EXPECT_TRUE(engine::Files::Exists(Local("deck1.manifest")));
  // With the file in place, the local copy wins over the network address.
  EXPECT_EQ(AssetBundleLoader::GetFastestPath("Decks/Blue"), Local("Decks/Blue"));
  EXPECT_TRUE(log.Contains(Local("Decks/Blue")));
  EXPECT_TRUE(log.Contains("File successfully downloaded and saved to " + Local("deck1.manifest")));
  EXPECT_TRUE(log.Contains("PreloadBundleManager: a pack is still downloading; D ignored"));
}

TEST_F(PreloadBundleManagerTest, WithoutPacksTheKeyDoesNothing) {
  PressD();
  EXPECT_FALSE(pm_->downloading());
  EXPECT_EQ(pm_->RunningTaskCount(), 0);
  EXPECT_EQ(store_.RequestCount(), 0u);
}

TEST_F(PreloadBundleManagerTest, AFailedDownloadLeavesNothingBehindAndThePackGoesOn) {
  // No such bundle is in the store. Put in front, it fails first, so finding deck1 afterwards
  // proves that the pack went on.
  api_->allProducts.insert(api_->allProducts.begin(), MakeProduct(9, 22, "Gone"));
  pm_->bundlePacks = {BundlePack{"p", {9, 5}}};
  engine::LogCapture log;
  PressD();
  ASSERT_TRUE(StepUntil(scene_, [&] { return !pm_->downloading(); }));
  EXPECT_FALSE(engine::Files::Exists(Local("Gone")));
  EXPECT_FALSE(engine::Files::Exists(Local("Gone.manifest")));
  // With no local file, the lookup falls back to the lower-cased address.
  EXPECT_EQ(AssetBundleLoader::GetFastestPath("Gone"),
            AssetBundleLoader::GetAssetBundleURL("gone", false));
  // One for the bundle and one for its manifest, which is requested even though the bundle failed.
  EXPECT_EQ(log.Count("HTTP/1.1 404 Not Found"), 2);
  EXPECT_TRUE(engine::Files::Exists(Local("deck1")));
}

TEST_F(PreloadBundleManagerTest, NamesThatWouldLeaveTheStoreAreRefused) {
  for (std::string bad : {"../evil", "/tmp/evil", "a/../../evil", "a//b", ""})
    EXPECT_FALSE(PreloadBundleManager::IsSafeRelativePath(bad)) << bad;
  // Dots inside a segment are allowed; only a segment that is exactly "." or ".." is refused.
  for (std::string good : {"deck1", "Decks/Blue", "a.b/c..d"})
    EXPECT_TRUE(PreloadBundleManager::IsSafeRelativePath(good)) << good;

  api_->allProducts = {MakeProduct(1, 22, "../../evil")};
  pm_->bundlePacks = {BundlePack{"p", {1}}};
  engine::LogCapture log;
  PressD();
  ASSERT_TRUE(StepUntil(scene_, [&] { return !pm_->downloading(); }));
  // The name is checked before a request is made, so the server sees nothing.
  EXPECT_EQ(store_.RequestCount(), 0u);
  EXPECT_TRUE(log.ContainsPart("\"../../evil\" would leave the bundle store"));
  EXPECT_FALSE(engine::Files::Exists((store_.dir / "evil").string()));
}

}  // namespace
}  // namespace scooter
