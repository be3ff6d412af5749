#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/App.h"
#include "app/ModelViewer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Settings.h"
#include "engine/model/samples/SampleScooter.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;
using engine::PixelBuffer;

struct ViewerTest : ::testing::Test {
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("viewer_test_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto glb = engine::SampleScooterGlb();
    std::ofstream((dir / "scooter.glb").string(), std::ios::binary)
        .write(reinterpret_cast<const char*>(glb.data()), static_cast<std::streamsize>(glb.size()));
  }
  void TearDown() override { fs::remove_all(dir); }

  PixelBuffer Run(int frames, const std::string& shot) {
    AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.width = 108;
    o.height = 192;
    o.model = (dir / "scooter.glb").string();
    o.screenshot = (dir / shot).string();
    EXPECT_EQ(App::Run(o), 0);
    std::ifstream in(o.screenshot, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    auto px = engine::ImageCodec::Decode(png);
    return px ? *px : PixelBuffer{};
  }
};

TEST_F(ViewerTest, ShowsALitModelTurning) {
  PixelBuffer first = Run(1, "first.png");
  ASSERT_EQ(first.width, 108);
  ASSERT_EQ(first.height, 192);
  const uint8_t* corner = first.At(1, 190);
  EXPECT_GT(corner[0], 220) << "a light neutral background";
  EXPECT_NEAR(corner[0], corner[2], 6);
  // The model covers part of the picture, in more than a few shades (lit, not flat).
  std::set<int> shades;
  int model = 0;
  for (int y = 0; y < first.height; ++y)
    for (int x = 0; x < first.width; ++x) {
      const uint8_t* p = first.At(x, y);
      if (std::abs(p[0] - corner[0]) + std::abs(p[1] - corner[1]) + std::abs(p[2] - corner[2]) >
          60) {
        ++model;
        shades.insert((p[0] + p[1] + p[2]) / 12);
      }
    }
  EXPECT_GT(model, 300);
  EXPECT_LT(model, 108 * 192 / 2);
  EXPECT_GT(shades.size(), 12u);
  PixelBuffer later = Run(45, "later.png");
  ASSERT_EQ(later.data.size(), first.data.size());
  EXPECT_NE(later.data, first.data) << "the model turns";
  EXPECT_TRUE(fs::exists(dir / "later.png"));
  EXPECT_FALSE(fs::exists(dir / "later.png.tmp"));
}

TEST_F(ViewerTest, TheGroundShadowIsSoft) {
  auto window = engine::Window::Create({"viewer", 108, 192, true, 4, false});
  ASSERT_TRUE(window);
  engine::Scene scene;
  std::string error;
  ASSERT_TRUE(ModelViewer::Build(scene, (dir / "scooter.glb").string(), &error)) << error;
  scene.SetRenderHook([&] { window->renderer().RenderFrame(scene); });
  scene.Step(0.0f);
  PixelBuffer with = window->renderer().screen().ReadPixels();
  scene.Find("Turntable/Shadow")->SetActive(false);
  scene.Step(0.0f);
  PixelBuffer without = window->renderer().screen().ReadPixels();
  int changed = 0, darker = 0;
  std::set<int> levels;
  for (size_t i = 0; i < with.data.size(); i += 4) {
    int a = with.data[i], b = without.data[i];
    if (a == b) continue;
    ++changed;
    darker += a < b;
    levels.insert(a);
    EXPECT_GT(a, 80) << "a shadow, not a black hole";
  }
  EXPECT_GT(changed, 200);
  EXPECT_EQ(darker, changed) << "the shadow only darkens";
  EXPECT_GT(levels.size(), 20u) << "it fades out softly";
}

TEST_F(ViewerTest, ABrokenModelEndsTheRunWithItsMessage) {
  std::ofstream((dir / "broken.glb").string()) << "glTF but not really";
  AppOptions o;
  o.headless = true;
  o.frames = 1;
  o.width = 32;
  o.height = 32;
  o.model = (dir / "broken.glb").string();
  engine::LogCapture log;
  EXPECT_EQ(App::Run(o), 1);
  EXPECT_TRUE(log.ContainsPart("Cannot load model \"" + o.model + "\""));
}

// What a configurator picture shows in the build view between the button columns: the
// extent of everything that is not the stage, in pixel columns and rows (rows from the bottom).
struct BuildViewShot {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  int minX = 0, maxX = -1, minY = 0, maxY = -1, dark = 0;
  explicit BuildViewShot(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> png((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    auto shot = engine::ImageCodec::Decode(png);
    if (!shot) return;
    x0 = shot->width * 200 / 1080, x1 = shot->width * 880 / 1080;
    y0 = shot->height * 820 / 1920, y1 = shot->height * 1770 / 1920;
    const uint8_t* stage = shot->At(x0 + 1, y0 + 1);
    minX = shot->width, minY = shot->height;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint8_t* p = shot->At(x, y);
        if (std::abs(p[0] - stage[0]) + std::abs(p[1] - stage[1]) + std::abs(p[2] - stage[2]) < 90)
          continue;
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        dark += p[0] + p[1] + p[2] < 150;  // tyres, grips, griptape
      }
  }
};

struct ConfiguratorShotTest : ::testing::Test {
  fs::path dir = fs::temp_directory_path() / ("configurator_shot_" + std::to_string(::getpid()));
  AppOptions o;
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
    o.headless = true;
    o.width = 270;
    o.height = 480;
    o.contentDir = CATALOGUE_TESTDATA;
    o.dataDir = (dir / "data").string();
  }
  void TearDown() override {
    engine::Settings::Clear();
    fs::remove_all(dir);
  }
};

// Without a model the program shows the configurator: once the tutorial is closed, the
// default scooter stands in the build view above the bottom sheet, taller than wide, from
// the top of the bar down to the wheels, clear of the buttons at the sides.
TEST_F(ConfiguratorShotTest, ShowsTheAssembledDefaultScooterInTheBuildView) {
  o.script = (dir / "shot.script").string();
  std::string shotFile = (dir / "shot.png").string();
  std::ofstream(o.script) << "wait-idle\ntap-text \"Start building\"\nwait 2\nscreenshot "
                          << shotFile << "\n";
  ASSERT_EQ(App::Run(o), 0);
  BuildViewShot shot(shotFile);
  ASSERT_GE(shot.maxX, 0) << "nothing drawn";
  EXPECT_GT(shot.maxY - shot.minY, (shot.y1 - shot.y0) / 2);
  EXPECT_GT(shot.maxY - shot.minY, shot.maxX - shot.minX);
  EXPECT_GT(shot.maxX - shot.minX, (shot.x1 - shot.x0) / 4);
  EXPECT_GT(shot.minX, shot.x0);
  EXPECT_LT(shot.maxX, shot.x1 - 1);
  EXPECT_GT(shot.dark, 100);
  // Quitting sent the app to the background first, so the settings were saved.
  EXPECT_TRUE(fs::exists(dir / "data" / "newusersettings"));
}

// A plain screenshot run counts its frames and then goes on until the screen has loaded: over
// the content catalogue the parts come from bundles fetched in the frames after the start, so
// one frame is not enough, yet the picture shows the build.
TEST_F(ConfiguratorShotTest, APlainScreenshotRunWaitsUntilTheScreenHasLoaded) {
  fs::create_directories(dir / "site");
  fs::create_directory_symlink(CONTENT_STORE, dir / "site" / "files");
  engine::Settings::Set(engine::Settings::kProductionServer, "file://" + (dir / "site").string());
  o.contentDir = CONTENT_DIR;
  o.frames = 1;
  ASSERT_EQ(App::Run(o), 0);  // a first run: the tutorial is closed for good by the settings
  o.screenshot = (dir / "shot.png").string();
  engine::LogCapture log;
  ASSERT_EQ(App::Run(o), 0);
  EXPECT_FALSE(log.ContainsPart("Still loading after"));
  BuildViewShot shot(o.screenshot);
  EXPECT_GT(shot.maxY - shot.minY, (shot.y1 - shot.y0) / 2);
  EXPECT_GT(shot.dark, 100);
}

}  // namespace
}  // namespace scooter
