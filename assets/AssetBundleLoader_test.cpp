/*
 * Runs the loader against a test store that serves bundles and counts the requests it gets,
 * stepping a scene until the tasks end. Request counts tell the sources apart: a load that adds
 * none was served by the registry, the disk cache, a local file or another load's download. The
 * fixture's LoadManifest comes first in tests that need the cache, and Reset stands in for an app
 * restart. What a load did is recorded in an Outcome.
 */
#include "assets/AssetBundleLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "assets/ModelTemplate.h"
#include "assets/testdata/AssetStore.h"
#include "engine/core/LogCapture.h"

namespace scooter {
namespace {

using testing::AssetStore;
using testing::StepUntil;

// Gives the tests a component to start tasks on; destroying its node ends them midway.
class Runner : public engine::Component {
  ENGINE_COMPONENT(Runner)
};

// One load's outcome.
struct Outcome {
  // Counters rather than flags, so a load that ended twice would show up as 2.
  int callbacks = 0;
  int errors = 0;
  engine::AssetBundle* bundle = nullptr;
  std::string error;
  std::vector<float> progress;
  int callbackFrame = -1;
};

class AssetBundleLoaderTest : public ::testing::Test {
 protected:
  // The models go in before Build. The garbage file is added afterwards, straight into the served
  // folder, as a download that succeeds but cannot be opened as a bundle.
  void SetUp() override {
    store_.AddModel("deck1", 1);
    store_.AddModel("Decks/Blue", 2);
    std::string error;
    ASSERT_TRUE(store_.Build(&error)) << error;
    engine::Files::WriteAllBytes((store_.dir / "store/Android/garbage").string(), "no zip");
    runner_ = scene_.CreateNode("Runner")->AddComponent<Runner>();
  }

  // Adds one request and one registry entry, which the store's total and the registry sizes
  // checked below include.
  void LoadManifest() {
    engine::TaskHandle h = runner_->StartTask(AssetBundleLoader::Init(runner_));
    ASSERT_TRUE(StepUntil(scene_, [&] { return h.Done(); }));
    ASSERT_TRUE(AssetBundleLoader::AssetBundleManifest());
  }

  // The callbacks keep references to o, so it has to outlive the task. Without an error callback
  // the loader receives an empty function and can only log a failure.
  engine::TaskHandle Start(const std::string& path, Outcome& o, bool withErrorCallback = true) {
    AssetBundleLoader::ErrorCallback onError;
    if (withErrorCallback)
      onError = [&o](const std::string& e) {
        ++o.errors;
        o.error = e;
      };
    return runner_->StartTask(AssetBundleLoader::LoadAssetBundleCoroutine(
        path,
        [&o, this](engine::AssetBundle* b) {
          ++o.callbacks;
          o.bundle = b;
          o.callbackFrame = scene_.frameCount();
        },
        onError, [&o](float p) { o.progress.push_back(p); }));
  }

  // Waits for the task to end before returning, as its callbacks write to the local o.
  Outcome Load(const std::string& path, bool withErrorCallback = true) {
    Outcome o;
    engine::TaskHandle h = Start(path, o, withErrorCallback);
    EXPECT_TRUE(StepUntil(scene_, [&] { return h.Done(); }));
    return o;
  }

  // Gives the lower-case address, which is also the exact registry key that FindRef and
  // UnloadAssetBundle need.
  std::string Url(const std::string& name) {
    return AssetBundleLoader::GetAssetBundleURL(name, true);
  }

  // Declared before the scene and so destroyed after it: the store outlives whatever the scene
  // still runs.
  AssetStore store_;
  engine::Scene scene_;
  Runner* runner_ = nullptr;
};

TEST_F(AssetBundleLoaderTest, AddressRules) {
  const std::string root = store_.Host() + "/files/AB_2020/AssetBundles";
  EXPECT_EQ(AssetBundleLoader::ASSET_BUNDLE_URL(), root);
  engine::Settings::Set(engine::Settings::kProductionServer, store_.Host() + "/");
  EXPECT_EQ(AssetBundleLoader::ASSET_BUNDLE_URL(), root);  // no doubled slash

  EXPECT_EQ(AssetBundleLoader::GetAssetBundleURL("Decks/Blue", true), root + "/Android/decks/blue");
  EXPECT_EQ(AssetBundleLoader::GetAssetBundleURL("Decks/Blue", false),
            root + "/Android/Decks/Blue");
  EXPECT_EQ(AssetBundleLoader::GetAssetBundleURL(AssetBundleLoader::GetPlatform(), false),
            root + "/Android/Android");
  EXPECT_EQ(AssetBundleLoader::GetRelativeAssetBundlePath(Url("deck1")), "/Android/deck1");
  EXPECT_EQ(AssetBundleLoader::GetAssetBundleNameFromPath("a/b/Deck1"), "deck1");
  EXPECT_EQ(AssetBundleLoader::GetAssetBundleNameFromPath("Deck1"), "deck1");

  std::string local = AssetBundleLoader::GetLocalAssetBundlePath("Decks/Blue");
  EXPECT_EQ(local, (store_.dir / "data/ab/Decks/Blue").string());
  // An absolute argument replaces the store folder instead of being appended to it.
  EXPECT_EQ(AssetBundleLoader::GetLocalAssetBundlePath("/elsewhere/x"), "/elsewhere/x");
  // A local copy is named like its remote twin for the manifest and the cache.
  EXPECT_EQ(AssetBundleLoader::GetManifestName(local), "decks/blue");
  EXPECT_EQ(AssetBundleLoader::GetRelativeAssetBundlePath(local), "/Android/decks/blue");
  EXPECT_EQ(AssetBundleLoader::GetManifestName(Url("Decks/Blue")), "decks/blue");
  EXPECT_EQ(AssetBundleLoader::GetManifestName("/tmp/other/deck1"), "");

  // Order matters here: no local copy exists yet, so the remote address is returned. Writing the
  // file then flips the result, whatever its content, since only existence is tested.
  EXPECT_EQ(AssetBundleLoader::GetFastestPath("deck1"), root + "/Android/deck1");
  engine::Files::WriteAllBytes(AssetBundleLoader::GetLocalAssetBundlePath("deck1"), "x");
  EXPECT_EQ(AssetBundleLoader::GetFastestPath("deck1"),
            AssetBundleLoader::GetLocalAssetBundlePath("deck1"));
}

TEST_F(AssetBundleLoaderTest, ARegisteredPathIsServedAgainWithoutARequest) {
  LoadManifest();
  Outcome first = Load(Url("deck1"));
  ASSERT_EQ(first.callbacks, 1);
  ASSERT_TRUE(first.bundle);
  EXPECT_TRUE(first.bundle->Contains("product"));
  EXPECT_FALSE(first.progress.empty());  // reported from the step that sent the request
  EXPECT_EQ(store_.RequestsFor("Android/deck1"), 1u);
  auto* ref = AssetBundleLoader::FindRef(Url("deck1"));
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->url, Url("deck1"));
  EXPECT_EQ(ref->version, 0);

  Outcome again;
  // Read before Start, because a started task runs its first step at once and the callback then
  // falls in this same frame.
  int frame = scene_.frameCount();
  engine::TaskHandle h = Start(Url("deck1"), again);
  EXPECT_EQ(again.callbacks, 1);  // in the first step
  EXPECT_EQ(again.callbackFrame, frame);
  EXPECT_EQ(again.bundle, first.bundle);
  EXPECT_TRUE(h.Running());  // then one frame
  scene_.Step(1.0f / 60);
  EXPECT_TRUE(h.Done());
  EXPECT_EQ(store_.RequestsFor("Android/deck1"), 1u);
  EXPECT_EQ(AssetBundleLoader::GetAssetBunldeByName("DECK1"), first.bundle);
  EXPECT_EQ(AssetBundleLoader::GetAssetBunldeByName("deck2"), nullptr);
}

// The manifest is loaded in both runs, so both loads use the same name and hash, and the second
// finds the copy on disk.
TEST_F(AssetBundleLoaderTest, TheVersionedCacheServesALaterRunWithoutARequest) {
  LoadManifest();
  ASSERT_EQ(Load(Url("deck1")).callbacks, 1);
  EXPECT_EQ(store_.RequestsFor("Android/deck1"), 1u);
  // A later run: the registry and the manifest start over, the cache on disk stays.
  AssetBundleLoader::Reset();
  LoadManifest();
  Outcome o = Load(Url("deck1"));
  ASSERT_EQ(o.callbacks, 1);
  EXPECT_EQ(store_.RequestsFor("Android/deck1"), 1u);
  EXPECT_EQ(store_.RequestsFor("Android/Android"), 2u);  // the manifest is never cached
}

// With no manifest the loader has no cache name, so each load sends its own request, 1 + 1 = 2,
// and no cache folder appears.
TEST_F(AssetBundleLoaderTest, WithoutAManifestBundlesStillLoadButBypassTheCache) {
  ASSERT_FALSE(AssetBundleLoader::AssetBundleManifest());
  ASSERT_EQ(Load(Url("deck1")).callbacks, 1);
  AssetBundleLoader::Reset();
  ASSERT_EQ(Load(Url("deck1")).callbacks, 1);
  EXPECT_EQ(store_.RequestsFor("Android/deck1"), 2u);
  EXPECT_FALSE(engine::Files::DirectoryExists((store_.dir / "data/BundleCache").string()));
}

TEST_F(AssetBundleLoaderTest, AFailedManifestLoadIsLoggedAndLeavesNoManifest) {
  // Deleting the built manifest makes its request fail with 404. Init still ends, so a caller has
  // to look at the manifest to learn the result.
  engine::Files::Delete((store_.dir / "store/Android/Android").string());
  engine::LogCapture log;
  engine::TaskHandle h = runner_->StartTask(AssetBundleLoader::Init(runner_));
  ASSERT_TRUE(StepUntil(scene_, [&] { return h.Done(); }));
  EXPECT_FALSE(AssetBundleLoader::AssetBundleManifest());
  EXPECT_TRUE(log.Contains("HTTP/1.1 404 Not Found"));
  EXPECT_TRUE(AssetBundleLoader::dictAssetBundleRefs().empty());
}

TEST_F(AssetBundleLoaderTest, FailuresEndInOnErrorOrOnlyInTheLog) {
  LoadManifest();
  struct Case {
    std::string name;
    std::string error;
  };
  // The first case fails as a request; the second downloads but does not open, so both ways to a
  // missing bundle are covered.
  for (const Case& c :
       {Case{"deck9", "HTTP/1.1 404 Not Found"}, Case{"garbage", "not a readable"}}) {
    engine::LogCapture log;
    Outcome o = Load(Url(c.name));
    EXPECT_EQ(o.callbacks, 0) << c.name;
    EXPECT_EQ(o.errors, 1) << c.name;
    EXPECT_NE(o.error.find(c.error), std::string::npos) << o.error;
    // The address first, then the error text.
    auto texts = log.Texts();
    auto at = std::find(texts.begin(), texts.end(), Url(c.name));
    ASSERT_NE(at, texts.end());
    ASSERT_NE(at + 1, texts.end());
    EXPECT_EQ(*(at + 1), o.error);
    EXPECT_FALSE(AssetBundleLoader::FindRef(Url(c.name)));

    engine::LogCapture quiet;
    Outcome noHandler = Load(Url(c.name), /*withErrorCallback=*/false);
    EXPECT_EQ(noHandler.callbacks, 0);
    EXPECT_TRUE(quiet.ContainsPart(c.error));
  }
  // One request with a handler and one without: a failure leaves neither a registry entry nor a
  // pending record behind.
  EXPECT_EQ(store_.RequestsFor("Android/deck9"), 2u);  // a later load tries again
}

TEST_F(AssetBundleLoaderTest, ASecondLoadWhileDownloadingWaitsForTheFirst) {
  LoadManifest();
  Outcome a, b;
  // The first step of this task sends the request, so the second task finds the pending record and
  // takes the bundle from the registry afterwards.
  engine::TaskHandle ha = Start(Url("deck1"), a);
  engine::TaskHandle hb = Start(Url("deck1"), b);
  ASSERT_TRUE(StepUntil(scene_, [&] { return ha.Done() && hb.Done(); }));
  EXPECT_EQ(a.callbacks, 1);
  EXPECT_EQ(b.callbacks, 1);
  EXPECT_EQ(a.bundle, b.bundle);
  EXPECT_EQ(store_.RequestsFor("Android/deck1"), 1u);
  EXPECT_EQ(AssetBundleLoader::dictAssetBundleRefs().size(), 2u);  // manifest + deck1

  // The first one's owner goes away mid-download: the waiting load fetches it itself.
  AssetBundleLoader::UnloadAssetBundle(Url("deck1"), false);
  // Without this the next load could be served from disk, and there would be no download to
  // interrupt.
  engine::BundleCache::ClearAll();
  auto* other = scene_.CreateNode("Other")->AddComponent<Runner>();
  Outcome c, d;
  AssetBundleLoader::BundleCallback cb = [&c](engine::AssetBundle* x) {
    c.bundle = x;
    ++c.callbacks;
  };
  other->StartTask(AssetBundleLoader::LoadAssetBundleCoroutine(Url("deck1"), cb));
  engine::TaskHandle hd = Start(Url("deck1"), d);
  // Destroying the node destroys the loading task; its Finish marks the record abandoned, and the
  // waiting load starts over with a request of its own.
  scene_.DestroyImmediate(other->node());
  ASSERT_TRUE(StepUntil(scene_, [&] { return hd.Done(); }));
  EXPECT_EQ(c.callbacks, 0);
  EXPECT_EQ(d.callbacks, 1);
  EXPECT_TRUE(d.bundle);
}

TEST_F(AssetBundleLoaderTest, TheLocalCopyWinsAndIsNamedByItsRelativeName) {
  LoadManifest();
  std::string local = AssetBundleLoader::GetLocalAssetBundlePath("Decks/Blue");
  ASSERT_TRUE(engine::Files::WriteAllBytes(
      local, *engine::Files::ReadAllBytes((store_.dir / "store/Android/decks/blue").string())));
  std::string path = AssetBundleLoader::GetFastestPath("Decks/Blue");
  ASSERT_EQ(path, local);
  Outcome o = Load(path);
  ASSERT_EQ(o.callbacks, 1);
  EXPECT_EQ(store_.RequestCount(), 1u);  // only the manifest
  EXPECT_TRUE(AssetBundleLoader::FindRef(local));
  EXPECT_EQ(AssetBundleLoader::GetAssetBunldeByName("blue"), o.bundle);
  // The model inside is extractable as a template.
  auto* model = o.bundle->LoadAsset<ModelTemplate>("product");
  ASSERT_TRUE(model);
  EXPECT_EQ(model->root->name(), "Model_2");
}

TEST_F(AssetBundleLoaderTest, UnloadingOneOrAllButTheManifest) {
  LoadManifest();
  ASSERT_EQ(Load(Url("deck1")).callbacks, 1);
  Outcome blue = Load(Url("Decks/Blue"));
  ASSERT_EQ(blue.callbacks, 1);
  // An engine::Ptr turns null when its node is destroyed, so it shows below whether unloading
  // removed the object.
  engine::Ptr<engine::Node> kept = blue.bundle->LoadAsset<ModelTemplate>("product")->root.get();

  AssetBundleLoader::UnloadAssetBundle(Url("nothing"), true);  // not registered: no change
  // The manifest, deck1 and decks/blue.
  EXPECT_EQ(AssetBundleLoader::dictAssetBundleRefs().size(), 3u);

  AssetBundleLoader::UnloadAllAssetBundles(false);
  ASSERT_EQ(AssetBundleLoader::dictAssetBundleRefs().size(), 1u);
  EXPECT_EQ(AssetBundleLoader::dictAssetBundleRefs()[0].url,
            AssetBundleLoader::GetAssetBundleURL("Android", false));
  EXPECT_TRUE(kept);  // taken before the bundle closed: still usable

  // Loading again opens a new bundle with its own template, so unloading that one with true
  // destroys its root and leaves the kept node alone.
  Outcome again = Load(Url("Decks/Blue"));
  engine::Ptr<engine::Node> destroyed =
      again.bundle->LoadAsset<ModelTemplate>("product")->root.get();
  AssetBundleLoader::UnloadAssetBundle(Url("Decks/Blue"), true);
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(kept);
}

}  // namespace
}  // namespace scooter
