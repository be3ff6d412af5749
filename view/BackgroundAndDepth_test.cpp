#include <gtest/gtest.h>

#include "assets/ImagesManager.h"
#include "assets/testdata/AssetStore.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "engine/core/LogCapture.h"
#include "engine/render/ImageCodec.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "ui/UIManager.h"
#include "view/BackgroundImage.h"
#include "view/BackgroundsLoader.h"
#include "view/RenderDepth.h"
#include "view/testdata/ViewTestScene.h"

namespace scooter {
namespace {

using engine::Vector3;

Vector3 At(const engine::PixelBuffer& px, int x, int y) {
  const uint8_t* c = px.At(x, y);
  return Vector3(c[0], c[1], c[2]);
}
bool Near(Vector3 a, Vector3 b, float tolerance = 12) { return glm::length(a - b) < tolerance; }

// The configurator's background: a full-screen image on a canvas drawn under the 3D view,
// the loading indicator that the background button raised, and the picture cache.
class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(view.window, nullptr) << "no headless GL context";
    ImagesManager::ClearCache();
    view.scene.CreateNode("ImagesManager")->AddComponent<ImagesManager>();
    engine::Node* bar = view.scene.CreateNode("LoadingBar_Configurator");
    ui = view.scene.CreateNode("UIManager")->AddComponent<UIManager>();
    ui->loadingBarConfigurator = bar;
    engine::Node* canvas = view.scene.CreateNode("Canvas_Background");
    canvas->AddComponent<engine::Canvas>()->behindScene = true;
    engine::Node* imageNode = canvas->CreateChild("Img_Background");
    auto* rt = imageNode->AddComponent<engine::RectTransform>();
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    background = canvas->AddComponent<BackgroundImage>();
    background->image = imageNode->AddComponent<engine::Image>();
    background->image->raycastTarget = false;
    background->RemoveImage(view.camera->backgroundColor);
  }
  void Load(const std::string& url) {
    ui->ShowLoadingBarForConfigurator();  // as the background button does
    background->ChangeBackground(url);
    ASSERT_TRUE(testing::StepUntil(view.scene, [&] { return ui->configLoadingBarCounter == 0; }));
  }

  testing::AssetStore store;
  testing::ViewTestScene view;
  UIManager* ui = nullptr;
  BackgroundImage* background = nullptr;
};

TEST_F(BackgroundTest, ADownloadedPictureShowsBehindTheBuild) {
  // The picture comes from the reference server's store, as the backgrounds' list names it.
  testing::ReferenceServer reference(std::string(CATALOGUE_TESTDATA) + "/json");
  engine::PixelBuffer green;
  green.width = 9;
  green.height = 16;
  green.channels = 3;
  for (int i = 0; i < 9 * 16; ++i) green.data.insert(green.data.end(), {20, 160, 60});
  auto png = engine::ImageCodec::EncodePNG(green);
  ASSERT_TRUE(engine::Files::WriteAllBytes(reference.storeDir() + "/backgrounds/park.png",
                                           std::string(png.begin(), png.end())));
  std::string url = reference.url() + "/files/backgrounds/park.png";
  Load(url);
  engine::PixelBuffer px = view.Draw();
  // The picture fills the corners; the cube stands in front of it in the middle.
  EXPECT_TRUE(Near(At(px, 5, 5), Vector3(20, 160, 60)));
  EXPECT_TRUE(Near(At(px, 210, 378), Vector3(20, 160, 60)));
  Vector3 middle = At(px, 108, 192);
  EXPECT_GT(middle.x, 150);
  EXPECT_LT(middle.y, 60);
  EXPECT_FALSE(ui->loadingBarConfigurator->activeSelf());

  // A picture already in the cache shows again one frame later and releases the indicator.
  // A plain-colour button sets the camera's clear colour and drops the picture.
  view.camera->backgroundColor = engine::Color(0.2f, 0.2f, 0.9f, 1);
  background->RemoveImage(view.camera->backgroundColor);
  EXPECT_TRUE(Near(At(view.Draw(), 5, 5), Vector3(51, 51, 230), 14));
  ui->ShowLoadingBarForConfigurator();
  background->ChangeBackground(url);
  view.scene.Step(1.0f / 60);
  view.scene.Step(1.0f / 60);
  EXPECT_EQ(ui->configLoadingBarCounter, 0);
  EXPECT_TRUE(Near(At(view.Draw(), 5, 5), Vector3(20, 160, 60)));
}

TEST_F(BackgroundTest, AFailingPictureLeavesThePlainColourAndReleasesTheIndicator) {
  engine::LogCapture log;
  testing::ReferenceServer reference(std::string(CATALOGUE_TESTDATA) + "/json");
  Load(reference.url() + "/files/backgrounds/missing.png");
  EXPECT_EQ(ui->configLoadingBarCounter, 0);
  EXPECT_FALSE(ui->loadingBarConfigurator->activeSelf());
  engine::PixelBuffer px = view.Draw();
  EXPECT_TRUE(Near(At(px, 5, 5), Vector3(232, 235, 237), 6));
  EXPECT_EQ(background->image->sprite, nullptr);
}

TEST(RenderDepthTest, TheCameraShowsDepthInGreyWithItsParameters) {
  testing::ViewTestScene view;
  ASSERT_NE(view.window, nullptr);
  // A far wall behind the cube, so both depths are on screen.
  engine::Node* wall = view.scene.CreateNode("Wall");
  wall->SetPosition({0, 0, 6});
  wall->SetLocalScale({20, 20, 0.1f});
  wall->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Cube(1);
  wall->AddComponent<engine::MeshRenderer>()->sharedMaterials = {engine::Material::Create("Unlit")};
  auto* depth = view.camera->node()->AddComponent<RenderDepth>();
  view.scene.Step(1.0f / 60);
  ASSERT_TRUE(depth->enabled());
  engine::PixelBuffer px = view.Draw();
  Vector3 nearPx = At(px, 108, 192), farPx = At(px, 5, 5);
  EXPECT_EQ(nearPx.x, nearPx.y);  // grey, not the red cube
  EXPECT_EQ(farPx.x, farPx.z);
  EXPECT_LT(nearPx.x + 10, farPx.x) << "nearer is darker";

  // A wider scale stretches the grey about its middle: the far wall gets lighter still.
  depth->depthScale = 3;
  view.scene.Step(1.0f / 60);
  EXPECT_GT(At(view.Draw(), 5, 5).x, farPx.x);

  // Switched off, the scene's colours come back and the material is gone.
  depth->SetEnabled(false);
  EXPECT_EQ(view.camera->postEffect, nullptr);
  Vector3 red = At(view.Draw(), 108, 192);
  EXPECT_GT(red.x, 150);
  EXPECT_LT(red.y, 60);
}

}  // namespace
}  // namespace scooter

namespace scooter {
namespace {

TEST(BackgroundsLoaderTest, TheListsEntriesWithTheirAddressesOnTheServer) {
  auto list = BackgroundsLoader::ReadList(
      R"([{"name":"Skatepark","image_small":"/files/b/s.jpg","image_normal":"/files/b/n.jpg",
           "image_large":"https://cdn.example/l.jpg"},
          {"name":"","image_normal":"/x.jpg","image_large":"/y.jpg"},
          {"name":"No picture"},
          7])",
      "http://127.0.0.1:9");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "Skatepark");
  EXPECT_EQ(list[0].image_small, "http://127.0.0.1:9/files/b/s.jpg");
  EXPECT_EQ(list[0].image_normal, "http://127.0.0.1:9/files/b/n.jpg");
  EXPECT_EQ(list[0].image_large, "https://cdn.example/l.jpg");
  for (const char* bad : {"", "{}", "not json", "[[]]"})
    EXPECT_TRUE(BackgroundsLoader::ReadList(bad, "http://h").empty()) << bad;
}

}  // namespace
}  // namespace scooter
