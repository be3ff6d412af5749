// The variant renderer over the content's own models, inside the configurator's scene: the
// layers it writes, composed by the reference server into a build picture, must outline the
// build as a direct render of the same build from the same angle does.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>

#include "app/ConfiguratorScene.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Layers.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"
#include "engine/json/JsonNode.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestContext.h"
#include "engine/render/Texture.h"
#include "engine/text/Base64.h"
#include "server/BuildPicture.h"
#include "server/Catalogue.h"
#include "tools/ScooterControler.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::JsonNode;

// The Riot complete: deck, fork, wheels, bar, clamp (a variant), headset, grips (a variant),
// griptape.
const std::vector<int> kRiot = {1203, 1305, 1406, 1506, 1601, 1705, 1805, 1906};
const std::vector<std::string> kRiotSkus = {"null",       "null", "null",           "null",
                                            "NF-DUO-BLK", "null", "HAY-THRASH-BLU", "null"};
const std::vector<int> kAngles = {0, 2};

struct Mask {
  int width = 0, height = 0;
  std::vector<bool> on;  // rows from the top
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height && on[static_cast<size_t>(y) * width + x];
  }
};

Mask MaskOf(const engine::PixelBuffer& p) {  // p: rows from the bottom
  Mask m{p.width, p.height, std::vector<bool>(static_cast<size_t>(p.width) * p.height)};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      m.on[static_cast<size_t>(p.height - 1 - y) * p.width + x] = p.At(x, y)[3] > 0;
  return m;
}

// Intersection over union of two masks laid with their top-left corners `dx`, `dy` apart.
double Overlap(const Mask& a, const Mask& b, int dx, int dy) {
  long both = 0, either = 0;
  int x0 = std::min(0, dx), y0 = std::min(0, dy);
  int x1 = std::max(a.width, b.width + dx), y1 = std::max(a.height, b.height + dy);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      bool p = a.At(x, y), q = b.At(x - dx, y - dy);
      both += p && q;
      either += p || q;
    }
  return either ? static_cast<double>(both) / either : 0.0;
}

class ContentLayersTest : public engine::RenderTest {
 protected:
  static void SetUpTestSuite() {
    engine::RenderTest::SetUpTestSuite();
    if (!window_) return;
    if (!Files::Exists(std::string(CONTENT_BUILD_DIR) +
                       "/store/AB_2020/AssetBundles/Android/Android"))
      return;  // reported by SetUp
    data_ = new testing::TempDataDir();
    out_ = data_->path + "/out";
    std::string site = data_->path + "/site";
    fs::create_directories(site);
    fs::create_directory_symlink(std::string(CONTENT_BUILD_DIR) + "/store", site + "/files");
    engine::Application::SetDataPath(CONTENT_DIR);
    engine::Settings::Set(engine::Settings::kProductionServer, "file://" + site);
    ConfiguratorScene::RegisterTypes();
    scene_ = new engine::Scene();
    configurator_ = ConfiguratorScene::Build(*scene_);
    if (!configurator_.api) return;
    // The shop's screens are not under test; they would fetch product pictures meanwhile.
    if (configurator_.canvas) configurator_.canvas->SetActive(false);
    for (int i = 0; i < 3000 && !configurator_.api->IsReady(); ++i) scene_->Step(1.0f / 60);
    Settle();
    engine::Node* n = scene_->FindDeep("ScooterControler");
    ctl_ = n ? n->GetComponent<ScooterControler>() : nullptr;
    if (!ctl_) return;
    ctl_->outputFolder = out_;
    ctl_->angles = kAngles;
    ctl_->singleProductID = kRiot;
    if (!ctl_->StartRun()) return;
    for (int i = 0; i < 60000 && ctl_->renderInProgress; ++i) scene_->Step(1.0f / 60);
  }
  static void TearDownTestSuite() {
    delete scene_;
    scene_ = nullptr;
    delete data_;  // removes the pictures
    data_ = nullptr;
  }
  static void Settle() {
    for (int i = 0; i < 600 && configurator_.builder->RunningTaskCount() > 0; ++i)
      scene_->Step(1.0f / 60);
    scene_->Step(1.0f / 60);
  }
  void SetUp() override {
    engine::RenderTest::SetUp();
    ASSERT_TRUE(data_) << "the content's bundle store is not built (target content-bundles)";
    ASSERT_TRUE(configurator_.api) << "the configurator's scene did not load";
    ASSERT_TRUE(ctl_) << "the scene has no ScooterControler";
    ASSERT_TRUE(ctl_->lastRunCompleted());
  }
  static std::unique_ptr<engine::JsonDocument> Document(int angle) {
    auto text = Files::ReadAllBytes(out_ + "/screens/" + std::to_string(angle) + "/data.json");
    return text ? engine::JsonDocument::Parse(*text) : nullptr;
  }

  static inline testing::TempDataDir* data_ = nullptr;
  static inline engine::Scene* scene_ = nullptr;
  static inline ConfiguratorScene configurator_;
  static inline ScooterControler* ctl_ = nullptr;
  static inline std::string out_;
};

TEST_F(ContentLayersTest, OneDeckIsRenderedWithEveryGriptapeAndOnlyTheChosenProducts) {
  auto doc = Document(0);
  ASSERT_TRUE(doc);
  std::set<std::string> boardIds, tapes;
  const JsonNode* plain = nullptr;
  auto boards = doc->root()["boards"].Elements();
  for (const JsonNode& e : boards) {
    boardIds.insert(e.GetString("id"));
    tapes.insert(e.GetString("griptape"));
    if (e.GetString("path") == "deck_haywire_riot_null_0_null") plain = &e;
  }
  EXPECT_EQ(boardIds, (std::set<std::string>{"default", "1203"}));
  // The Riot deck has no option values: one picture per griptape variant, SKU "null".
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetString("sku"), "null");
  EXPECT_EQ(plain->GetString("color"), "null");
  std::set<std::string> allTapes = {"0"};
  for (auto& g : configurator_.api->allGriptapes) allTapes.insert(std::to_string(g->id));
  EXPECT_EQ(tapes, allTapes);
  for (const char* list : {"forks", "front_wheels", "handlebars", "clamps", "left_grip"}) {
    std::set<std::string> ids;
    for (const JsonNode& e : doc->root()[list].Elements()) ids.insert(e.GetString("id"));
    EXPECT_EQ(ids.size(), 2u) << list;  // the default and the Riot's
    EXPECT_TRUE(ids.count("default")) << list;
  }
  // Each product picture is on disk beside the document.
  for (const JsonNode& e : boards)
    EXPECT_TRUE(Files::Exists(out_ + "/screens/0/" + e.GetString("path") + ".png"));
}

// The default build is composed of pictures taken in that very build: its outline must come
// out pixel for pixel. Another build is composed of parts pictured on the default scooter
// (each part keeps the tilt and the perspective of where it was pictured, and is cut where a
// default part lay in front of it), so its outline is close, not exact.
TEST_F(ContentLayersTest, TheComposedBuildPictureOutlinesTheBuildAsADirectRenderDoes) {
  std::string error;
  auto catalogue = server::Catalogue::Load(std::string(CONTENT_DIR) + "/json", &error);
  ASSERT_TRUE(catalogue) << error;
  server::BuildPicture pictures(*catalogue, out_ + "/screens");

  struct Build {
    const char* name;
    std::vector<int> ids;
    std::vector<std::string> skus;
    double minOverlap;
  } builds[] = {{"default", {}, {}, 0.995}, {"Riot", kRiot, kRiotSkus, 0.9}};
  engine::Camera* camera = ctl_->renderCamera.get();
  engine::Node* cam = camera->node();
  const engine::Vector3 start = cam->position();
  const engine::Quaternion startRotation = cam->rotation();
  for (const Build& build : builds) {
    Configuration config;
    config.product_ids = build.ids;
    config.product_ids_with_sku = build.skus;
    configurator_.builder->LoadConfiguration(config);
    Settle();
    ASSERT_EQ(configurator_.builder->deckIndex,
              build.ids.empty() ? -1 : configurator_.api->GetDeckIndex(build.ids[0]));
    std::string parts;
    for (size_t i = 0; i < build.ids.size(); ++i)
      parts += (i ? "," : "") + std::string("{\"id\":") + std::to_string(build.ids[i]) +
               ",\"sku\":\"" + build.skus[i] + "\"}";
    for (int angle : kAngles) {
      auto composed = pictures.Render(engine::Base64::Encode(
          "{\"parts\":[" + parts + "],\"angle\":" + std::to_string(angle) + "}"));
      ASSERT_EQ(composed.status, 200) << composed.body;
      auto layered = engine::ImageCodec::Decode(
          std::vector<uint8_t>(composed.body.begin(), composed.body.end()));
      ASSERT_TRUE(layered);

      // The same build drawn whole through the renderer's camera at that angle.
      engine::Quaternion turn =
          engine::math::AngleAxis(360.0f * angle / ctl_->anglesCount, {0, 1, 0});
      cam->SetPosition(turn * start);
      cam->SetRotation(turn * startRotation);
      ctl_->SetLayerForAll(engine::Layers::kRanderLayer);
      camera->Render();
      ctl_->SetLayerForAll(engine::Layers::kDefault);
      cam->SetPosition(start);
      cam->SetRotation(startRotation);
      engine::Texture frame(ctl_->rt->width(), ctl_->rt->height(), engine::TextureFormat::RGBA8,
                            false);
      frame.SetPixelBuffer(ctl_->rt->ReadPixels());
      auto direct = ctl_->OptimiseSize(frame);
      ASSERT_TRUE(direct);

      Mask a = MaskOf(*layered), d = MaskOf(direct->GetPixelBuffer());
      if (const char* dump = std::getenv("LAYERS_TEST_DUMP")) {
        std::string tag = std::string(build.name) + "_" + std::to_string(angle);
        auto png = engine::ImageCodec::EncodePNG(direct->GetPixelBuffer());
        Files::WriteAllBytes(std::string(dump) + "/direct_" + tag + ".png",
                             std::string(png.begin(), png.end()));
        Files::WriteAllBytes(std::string(dump) + "/composed_" + tag + ".png", composed.body);
      }
      double best = 0;
      int bx = 0, by = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          if (double o = Overlap(a, d, dx, dy); o > best) {
            best = o;
            bx = dx;
            by = dy;
          }
      double aligned = Overlap(a, d, 0, 0);
      std::cout << build.name << " build, angle " << angle << ": composed " << a.width << "x"
                << a.height << ", direct " << d.width << "x" << d.height << ", outline overlap "
                << aligned << " at the corners, " << best << " at best shift (" << bx << ", " << by
                << ")\n";
      RecordProperty(std::string("overlap_") + build.name + "_" + std::to_string(angle),
                     std::to_string(best));
      EXPECT_GT(best, build.minOverlap) << build.name << " " << angle;
    }
  }
}

}  // namespace
}  // namespace scooter
