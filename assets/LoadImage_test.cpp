#include "assets/LoadImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/ImagesManager.h"
#include "assets/testdata/AssetStore.h"
#include "engine/core/Input.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Window.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/WidgetRenderer.h"

namespace scooter {
namespace {

// A downloaded picture drawn by the widget renderer headless (Mesa llvmpipe): the whole
// picture, its aspect kept inside a square widget. Writes load_image.png to the temporary folder.
TEST(LoadImageTest, TheDownloadedPictureIsDrawnWholeWithItsAspectKept) {
  static std::unique_ptr<engine::Window> window = [] {
    engine::WindowOptions o;
    o.headless = true;
    o.width = 216;
    o.height = 384;
    return engine::Window::Create(o);
  }();
  ASSERT_NE(window, nullptr) << "no headless GL context";

  testing::AssetStore store;
  ImagesManager::ClearCache();
  // 4x2: the left half red, the right half blue.
  engine::PixelBuffer px;
  px.width = 4;
  px.height = 2;
  px.channels = 3;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      px.data.insert(px.data.end(), {uint8_t(x < 2 ? 255 : 0), 0, uint8_t(x < 2 ? 0 : 255)});
  auto png = engine::ImageCodec::EncodePNG(px);
  engine::Files::WriteAllBytes((store.dir / "pictures/halves.png").string(),
                               std::string(png.begin(), png.end()));

  engine::Input::SetScreenSize(216, 384);
  engine::Scene scene;
  scene.CreateNode("ImagesManager")->AddComponent<ImagesManager>();
  engine::Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Node* n = canvas->CreateChild("Img");
  auto* rt = n->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta(engine::Vector2(800, 800));  // 160 px square on this screen
  auto* li = n->AddComponent<LoadImage>();
  li->image = n->AddComponent<engine::Image>();
  li->Init(store.PictureUrl("halves.png"));
  scene.Step(1.0f / 60);
  ASSERT_TRUE(
      testing::StepUntil(scene, [&] { return !ImagesManager::Instance()->loadingInProgress; }));
  ASSERT_TRUE(li->image->sprite);
  engine::Canvas::ForceUpdateCanvases();

  engine::RenderTarget target(216, 384, 0, 1);
  engine::WidgetRenderer widgets;
  widgets.Draw(&target);
  engine::PixelBuffer out = target.ReadPixels();
  auto file = engine::ImageCodec::EncodePNG(out);
  std::ofstream(std::filesystem::temp_directory_path() / "load_image.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));

  auto at = [&](int x, int y) {
    const uint8_t* c = out.At(x, y);
    return engine::Vector3(c[0], c[1], c[2]);
  };
  auto near = [](engine::Vector3 a, engine::Vector3 b) { return glm::length(a - b) < 30; };
  // 160 x 80 px around the centre (108, 192).
  EXPECT_TRUE(near(at(50, 192), engine::Vector3(255, 0, 0)));
  EXPECT_TRUE(near(at(166, 192), engine::Vector3(0, 0, 255)));
  // The outer edges keep their own colour: the picture does not wrap around.
  EXPECT_TRUE(near(at(30, 192), engine::Vector3(255, 0, 0)));
  EXPECT_TRUE(near(at(186, 192), engine::Vector3(0, 0, 255)));
  // Above and below the picture, inside the square: nothing drawn (aspect kept).
  EXPECT_FALSE(near(at(50, 192 + 60), engine::Vector3(255, 0, 0)));
  EXPECT_FALSE(near(at(166, 192 - 60), engine::Vector3(0, 0, 255)));
  EXPECT_TRUE(near(at(50, 192 + 30), engine::Vector3(255, 0, 0)));
  ImagesManager::ClearCache();
}

}  // namespace
}  // namespace scooter
