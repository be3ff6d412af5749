/*
 * Drives the picture queue, its memory cache and its device files through widgets in a stepped
 * scene, against a picture store that counts requests. A typical test creates widgets, steps once
 * so that they queue themselves, steps on until the manager is no longer loading, and only then
 * looks at sprites, cache entries, files and request counts. Clearing the cache while the store's
 * folder stays plays the part of a new run: memory is forgotten, files are not.
 */
#include "assets/ImagesManager.h"

#include <gtest/gtest.h>

#include "assets/LoadImage.h"
#include "assets/testdata/AssetStore.h"
#include "engine/net/Http.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Sprite.h"

namespace scooter {
namespace {

using testing::AssetStore;
using testing::MakeProduct;
using testing::StepUntil;

class ImagesManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cache is class-wide and outlives a scene, so a picture left by an earlier test would be
    // shown without a request and upset the counts.
    ImagesManager::ClearCache();
    red_ = store_.AddPicture("red.png", 255, 0, 0);
    blue_ = store_.AddPicture("blue.png", 0, 0, 255);
    green_ = store_.AddPicture("green.png", 0, 255, 0);
    engine::Files::CreateDirectory((store_.dir / "content").string());
    manager_ = scene_.CreateNode("ImagesManager")->AddComponent<ImagesManager>();
  }
  void TearDown() override { ImagesManager::ClearCache(); }

  // An image widget with a LoadImage; `init` sets it up the way the callers do.
  LoadImage* Widget(const std::function<void(LoadImage*)>& init) {
    engine::Node* n = scene_.CreateNode("Img");
    auto* li = n->AddComponent<LoadImage>();
    li->image = n->AddComponent<engine::Image>();
    // The address has to be set before the next step: Start reads it then, and queues nothing when
    // it is empty.
    init(li);
    return li;
  }

  // Lets new widgets start, then serves the queue to its end.
  bool Idle() {
    // Needed before the wait: until the new widgets have started, loadingInProgress is still false
    // and StepUntil's condition would hold at once, with nothing served.
    scene_.Step(1.0f / 60);
    return StepUntil(scene_, [&] { return !manager_->loadingInProgress; });
  }

  // Null when the widget has no image, no sprite or no texture yet. Colour dereferences the
  // result, so it may be called only once a picture has arrived.
  static engine::Texture* Shown(LoadImage* li) {
    if (!li->image || !li->image->sprite) return nullptr;
    return dynamic_cast<engine::Texture*>(li->image->sprite->texture());
  }
  static engine::Color32 Colour(LoadImage* li) { return Shown(li)->GetPixel(1, 1); }

  // A missing file reads as an empty string, so the tests cannot tell it from an empty one.
  std::string ImgTxt() {
    auto text = engine::Files::ReadAllBytes((store_.dir / "content/img.txt").string());
    return text ? *text : "";
  }

  // Declared before the scene, so it is destroyed after it and outlives the components that use
  // its files.
  AssetStore store_;
  engine::Scene scene_;
  ImagesManager* manager_ = nullptr;
  std::string red_, blue_, green_;
};

TEST_F(ImagesManagerTest, TheQueueServesOneAtATimeAndTheSecondOfAnAddressFromTheCache) {
  auto* a = Widget([&](LoadImage* li) { li->Init(red_); });
  auto* b = Widget([&](LoadImage* li) { li->Init(blue_); });
  auto* c = Widget([&](LoadImage* li) { li->Init(red_); });
  c->image2 = scene_.CreateNode("Img2")->AddComponent<engine::Image>();
  scene_.Step(1.0f / 60);  // the three start and queue themselves
  EXPECT_TRUE(manager_->loadingInProgress);
  // The head stays in the queue while it is being served, so all three count although one request
  // is running.
  EXPECT_EQ(manager_->loadQueue.size(), 3u);
  EXPECT_EQ(engine::Http::ActiveCount(), 1u);  // one picture at a time
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(manager_->loadQueue.empty());

  // The request list is read directly here, so the store's mutex is taken, and held to the end of
  // the test.
  std::lock_guard lock(store_.m);
  EXPECT_EQ(store_.requests, (std::vector<std::string>{"pics/red.png", "pics/blue.png"}));
  ASSERT_TRUE(Shown(a) && Shown(b) && Shown(c));
  EXPECT_EQ(Shown(a), Shown(c));  // the same texture
  EXPECT_EQ(c->image2->sprite, c->image->sprite);
  EXPECT_TRUE(a->image->preserveAspect);
  EXPECT_EQ(a->image->sprite->size(), engine::Vector2(4, 2));  // the whole picture
  EXPECT_EQ(Colour(b), engine::Color32(0, 0, 255, 255));
}

TEST_F(ImagesManagerTest, TheCacheKeyIsTheAddressAndTheVersion) {
  Widget([&](LoadImage* li) { li->Init(red_); });
  ASSERT_TRUE(Idle());
  // The version number is appended straight to the address, so version 1 of red_ has the key red_
  // + "1".
  ASSERT_EQ(ImagesManager::dictImageRefs().count(red_ + "1"), 1u);
  const auto& ref = ImagesManager::dictImageRefs().at(red_ + "1");
  EXPECT_EQ(ref.url, red_);
  EXPECT_EQ(ref.version, 1);
  EXPECT_TRUE(ImagesManager::getImage(red_, 1));
  EXPECT_FALSE(ImagesManager::getImage(red_, 2));

  manager_->imageVersion = 2;  // another version fetches again
  Widget([&](LoadImage* li) { li->Init(red_); });
  ASSERT_TRUE(Idle());
  // The file path is made from the address and the product id, not the version. Version 2
  // therefore misses in memory but is filled from the file version 1 left, and the count stays at
  // 1.
  EXPECT_EQ(store_.RequestsFor("pics/red.png"), 1u);  // kept on the device for good
  EXPECT_TRUE(ImagesManager::getImage(red_, 2));
}

TEST_F(ImagesManagerTest, AProductPictureIsReadFromItsFileInTheNextRun) {
  auto deck = MakeProduct(42, 22, "");
  deck->primary_image = red_;
  Widget([&](LoadImage* li) { li->Init(deck); });
  ASSERT_TRUE(Idle());
  std::string file = ImagesManager::GetImagePath(red_, 42);
  EXPECT_EQ(file, (store_.dir / "data/images/products/42.jpg").string());
  // The bytes are stored as received: the file is named .jpg but holds the PNG data unchanged.
  EXPECT_EQ(engine::Files::ReadAllBytes(file),
            engine::Files::ReadAllBytes((store_.dir / "pictures/red.png").string()));

  // The next run: the catalogue now gives another address for that product.
  ImagesManager::ClearCache();
  deck->primary_image = blue_;
  auto* li = Widget([&](LoadImage* w) { w->Init(deck); });
  ASSERT_TRUE(Idle());
  // The path of product 42 does not depend on the address, so the file saved from red_ answers for
  // blue_: no second request, and red pixels under blue_'s cache key.
  EXPECT_EQ(store_.RequestCount(), 1u);
  ASSERT_TRUE(Shown(li));
  EXPECT_EQ(Colour(li), engine::Color32(255, 0, 0, 255));
  EXPECT_TRUE(ImagesManager::getImage(blue_, 1));  // cached under the address asked for
}

TEST_F(ImagesManagerTest, PicturesOfNoProductKeepOneFileEachAndAreReadBackNextRun) {
  Widget([&](LoadImage* li) { li->Init(red_); });
  Widget([&](LoadImage* li) { li->Init(blue_); });
  ASSERT_TRUE(Idle());
  std::string redFile = ImagesManager::GetImagePath(red_, 0);
  std::string blueFile = ImagesManager::GetImagePath(blue_, 0);
  EXPECT_NE(redFile, blueFile);
  EXPECT_EQ(redFile.find(store_.dir.string() + "/data/images/by-address/"), 0u);
  EXPECT_TRUE(engine::Files::Exists(redFile));
  EXPECT_TRUE(engine::Files::Exists(blueFile));

  ImagesManager::ClearCache();
  auto* r = Widget([&](LoadImage* li) { li->Init(red_); });
  auto* b = Widget([&](LoadImage* li) { li->Init(blue_); });
  ASSERT_TRUE(Idle());
  // Both requests belong to the first run; the second run adds none because each address finds its
  // own file.
  EXPECT_EQ(store_.RequestCount(), 2u);
  EXPECT_EQ(Colour(r), engine::Color32(255, 0, 0, 255));
  EXPECT_EQ(Colour(b), engine::Color32(0, 0, 255, 255));
}

TEST_F(ImagesManagerTest, AFailedProductPictureIsListedInImgTxtAndTheWidgetKeepsItsPicture) {
  auto deck = MakeProduct(42, 22, "");
  deck->primary_image = store_.PictureUrl("missing.png");
  auto* li = Widget([&](LoadImage* w) { w->Init(deck); });
  // A sprite without a texture stands for the picture shown before. Comparing the pointer later
  // proves that the failed load did not replace it.
  auto before = engine::Sprite::Create(nullptr, 1, 1);
  li->image->sprite = before;
  auto* after = Widget([&](LoadImage* w) { w->Init(green_); });
  Widget([&](LoadImage* w) { w->Init(store_.PictureUrl("missing-banner.png")); });
  ASSERT_TRUE(Idle());
  EXPECT_EQ(li->image->sprite, before);
  EXPECT_EQ(ImgTxt(), "42\n");  // the banner of no product adds no line
  EXPECT_TRUE(Shown(after));    // the queue went on
  // An empty address will do here, since a product's path follows from its id alone.
  EXPECT_FALSE(engine::Files::Exists(ImagesManager::GetImagePath("", 42)));
  EXPECT_FALSE(ImagesManager::getImage(deck->primary_image, 1));

  // Not cached: a later request tries again.
  Widget([&](LoadImage* w) { w->Init(deck); });
  ASSERT_TRUE(Idle());
  EXPECT_EQ(store_.RequestsFor("pics/missing.png"), 2u);
  // Each failed attempt appends its own line, so the same id appears twice.
  EXPECT_EQ(ImgTxt(), "42\n42\n");
}

// A picture beyond the picture limit is refused like a failed one: not shown, not stored.
TEST_F(ImagesManagerTest, APictureOverTheLimitIsNotShownNorStored) {
  const engine::Http::Settings saved = engine::Http::settings();
  engine::Http::Settings small = saved;
  // One byte less than the file, so the picture is over the limit by the smallest possible amount.
  small.maxPictureBytes = std::filesystem::file_size(store_.dir / "pictures/red.png") - 1;
  engine::Http::SetSettings(small);
  auto deck = MakeProduct(42, 22, "");
  deck->primary_image = red_;
  auto* li = Widget([&](LoadImage* w) { w->Init(deck); });
  // The result is kept rather than asserted at once: a failing ASSERT leaves the test, and the
  // small limit, which is global, would carry over into later tests.
  bool idle = Idle();
  engine::Http::SetSettings(saved);
  ASSERT_TRUE(idle);
  EXPECT_FALSE(Shown(li));
  EXPECT_EQ(ImgTxt(), "42\n");
  EXPECT_FALSE(engine::Files::Exists(ImagesManager::GetImagePath("", 42)));

  // With the old limit back, the same product loads, which shows that the refusal left nothing
  // behind that blocks a retry.
  auto* again = Widget([&](LoadImage* w) { w->Init(deck); });
  ASSERT_TRUE(Idle());
  ASSERT_TRUE(Shown(again));
  EXPECT_EQ(Colour(again).r, 255);
}

TEST_F(ImagesManagerTest, EmptyAddressesAndDestroyedWidgetsAreSkipped) {
  Widget([&](LoadImage* li) { li->Init(std::string()); });
  scene_.Step(1.0f / 60);
  EXPECT_FALSE(manager_->loadingInProgress);
  EXPECT_TRUE(manager_->loadQueue.empty());

  auto* first = Widget([&](LoadImage* li) { li->Init(red_); });
  auto* gone = Widget([&](LoadImage* li) { li->Init(blue_); });
  auto* last = Widget([&](LoadImage* li) { li->Init(green_); });
  scene_.Step(1.0f / 60);
  ASSERT_EQ(manager_->loadQueue.size(), 3u);
  // Destroyed while its entry still waits behind the head. The queue has to pass over the entry
  // without a request and go on to the third.
  scene_.DestroyImmediate(gone->node());
  ASSERT_TRUE(Idle());
  EXPECT_TRUE(Shown(first));
  EXPECT_TRUE(Shown(last));
  EXPECT_EQ(store_.RequestsFor("pics/blue.png"), 0u);
  EXPECT_TRUE(manager_->loadQueue.empty());
}

TEST_F(ImagesManagerTest, PackagedPicturesEnterTheCacheOnce) {
  ASSERT_TRUE(engine::Files::WriteAllBytes(
      (store_.dir / "content/backgrounds/bg.png").string(),
      *engine::Files::ReadAllBytes((store_.dir / "pictures/green.png").string())));
  // The path is given without folder or extension: "backgrounds/bg" finds
  // content/backgrounds/bg.png, and the same short path serves as the address in the cache.
  ImagesManager::loadImageFromRes("backgrounds/bg", 1);
  auto first = ImagesManager::getImage("backgrounds/bg", 1);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetPixel(0, 0), engine::Color32(0, 255, 0, 255));
  ImagesManager::loadImageFromRes("backgrounds/bg", 1);
  // The same pointer, not just equal pixels: the second call kept the first texture instead of
  // decoding a new one into the entry.
  EXPECT_EQ(ImagesManager::getImage("backgrounds/bg", 1), first);
}

}  // namespace
}  // namespace scooter
