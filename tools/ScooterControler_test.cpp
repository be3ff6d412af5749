/*
 * Drives the variant image renderer through a scene of fixture parts and checks what it leaves on
 * disk, the points document and the pictures. SetUp marks the default parts with coloured cubes,
 * builds a scooter from them and aims a camera at it; Run then steps the scene until the renderer
 * is idle, and Document and Picture read the results back. The markers tie both outputs together,
 * since a point in the document has to land where Centre finds its marker. Two tests skip the run
 * and call the saving or cropping directly.
 */
#include "tools/ScooterControler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "assembly/testdata/PartFixtures.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTestContext.h"
#include "engine/render/Texture.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"

namespace scooter {
namespace {

namespace fs = std::filesystem;
using engine::Files;
using engine::JsonNode;
using engine::Node;
using engine::Vector3;

// A small unlit cube of one colour at `parent`'s origin, to find a point in a picture.
void Marker(Node* parent, engine::Color colour) {
  Node* m = parent->CreateChild("Marker");
  auto* r = testing::PartFixtures::AddMesh(m, {0.04f, 0.04f, 0.04f}, "Unlit");
  r->sharedMaterials[0]->SetColor(colour);
}

// Centre accepts a pixel only with one channel above 200 and the other two below 60, so the
// markers use pure primaries, which an unlit material keeps free of shading.
const engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

// The fixture parts as the default scooter, seen from the front by the renderer's camera;
// the catalogue's products have no models, so a run renders the default parts only.
struct VariantRendererTest : engine::RenderTest {
  testing::TestControllers t;
  testing::PartFixtures parts;
  ScooterControler* ctl = nullptr;
  std::string out;

  void SetUp() override {
    RenderTest::SetUp();
    ScooterBuilder& b = *t.builder;
    parts.SetDefaults(*t.loader);
    Node* bar = t.loader->defaultHandlebar.get();
    // The markers go onto the loader's default parts before CreateStartScooter below, so the
    // scooter built from those parts shows them. Blue can serve both the bar and the fork because
    // each picture holds one part alone.
    Marker(ScooterBuilder::FindTransform(bar, "_LeftGripPoint"), kRed);
    Marker(ScooterBuilder::FindTransform(bar, "_RightGripPoint"), kGreen);
    Marker(bar, kBlue);
    Marker(t.loader->defaultFork.get(), kBlue);
    // Waits for the catalogue for at most 600 frames, ten simulated seconds, so a catalogue that
    // does not load fails the assertion instead of hanging the test.
    for (int i = 0; i < 600 && !t.api->IsReady(); ++i) t.scene.Step(1.0f / 60);
    ASSERT_TRUE(t.api->IsReady());
    // Clears whatever the builder holds, so that the scooter is made anew from the marked
    // defaults.
    b.DeleteScooter();
    b.CreateStartScooter();

    Node* cam = t.scene.CreateNode("RenderCamera");
    cam->SetPosition({0, 0.45f, 2.5f});
    // The camera stands at positive z, and the half turn about y points it back at the scooter's
    // front.
    cam->SetEulerAngles({0, 180, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 40;
    ctl = t.scene.CreateNode("ScooterControler")->AddComponent<ScooterControler>();
    ctl->renderCamera = camera;
    ctl->occlusionMaterial = engine::Material::Create("Custom/Occlusion");
    out = t.data.path + "/out";
    ctl->outputFolder = out;
    ctl->anglesCount = 4;
    // Renders one of the four angles, which keeps a run short; a test that needs the whole ring
    // empties this list.
    ctl->angles = {0};
    t.scene.Step(1.0f / 60);
  }

  // False means either that the run did not start or that it was still going after `maxFrames`.
  // True only says that it ended: a stopped run gives true as well, so lastRunCompleted() has to
  // tell the two apart.
  bool Run(int maxFrames = 2000) {
    if (!ctl->StartRun()) return false;
    for (int i = 0; i < maxFrames && ctl->renderInProgress; ++i) t.scene.Step(1.0f / 60);
    return !ctl->renderInProgress;
  }
  // Null while the angle has no points document yet, which lets a test poll this to learn when an
  // angle is finished.
  std::unique_ptr<engine::JsonDocument> Document(int angle) {
    auto text = Files::ReadAllBytes(out + "/screens/" + std::to_string(angle) + "/data.json");
    return text ? engine::JsonDocument::Parse(*text) : nullptr;
  }
  std::optional<engine::PixelBuffer> Picture(const std::string& path) {
    auto bytes = Files::ReadAllBytes(out + "/screens/0/" + path + ".png");
    if (!bytes) return std::nullopt;
    return engine::ImageCodec::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()));
  }
};

// Centre of the pixels of one pure colour, measured from the top-left corner, y down.
std::optional<engine::Vector2> Centre(const engine::PixelBuffer& p, int channel) {
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* c = p.At(x, y);
      // Skips pixels that are not fully opaque, such as blended edges, which would blur the
      // measured centre.
      if (c[3] < 255) continue;
      bool pure = c[channel] > 200;
      for (int k = 0; k < 3; ++k) pure = pure && (k == channel || c[k] < 60);
      if (!pure) continue;
      // Adds half a pixel because a pixel's centre, not its corner, is measured: a marker covering
      // columns 4 to 7 averages to 6.0, its true middle.
      sx += x + 0.5;
      // Buffer rows run from the bottom up while the document's y runs down, so the row is
      // flipped: with height 10, row 9 gives 0.5 and row 0 gives 9.5.
      sy += (p.height - 1 - y) + 0.5;
      ++n;
    }
  // Fewer than four matching pixels count as no marker, so a few stray pixels cannot pass for one.
  if (n < 4) return std::nullopt;
  return engine::Vector2(sx / n, sy / n);
}

// The result points into `list`, so the caller must keep that vector alive while using it; null
// when no entry has the path.
const JsonNode* EntryAt(const std::vector<JsonNode>& list, const std::string& path) {
  for (const JsonNode& e : list)
    if (e.GetString("path") == path) return &e;
  return nullptr;
}

TEST_F(VariantRendererTest, PivotAndAttachPointsLandOnTheirPixels) {
  ASSERT_TRUE(Run());
  auto doc = Document(0);
  ASSERT_TRUE(doc);
  struct Case {
    const char *list, *path, *point;
    int channel;
  } cases[] = {{"handlebars", "bars/default", "pivot", 2},
               {"handlebars", "bars/default", "_LeftGripPoint", 0},
               {"handlebars", "bars/default", "_RightGripPoint", 1},
               {"forks", "forks/default", "pivot", 2}};
  for (const Case& c : cases) {
    // Held in a local because `e` below points into it.
    auto list = doc->root()[c.list].Elements();
    const JsonNode* e = EntryAt(list, c.path);
    ASSERT_TRUE(e) << c.path;
    JsonNode p = (*e)["points"][c.point];
    auto picture = Picture(c.path);
    ASSERT_TRUE(picture) << c.path;
    auto centre = Centre(*picture, c.channel);
    ASSERT_TRUE(centre) << c.path << " " << c.point << ": marker not visible";
    // Coordinates are stored as text, and GetFloat reads them as numbers. They are relative to the
    // cropped picture, so a wrong crop offset shows up here just as a wrong projection would; one
    // pixel is left for rounding.
    EXPECT_NEAR(p.GetFloat("x"), centre->x, 1.0f) << c.path << " " << c.point;
    EXPECT_NEAR(p.GetFloat("y"), centre->y, 1.0f) << c.path << " " << c.point;
  }
  // Seen from the front, the rider's left grip is on the picture's right.
  auto bars = doc->root()["handlebars"].Elements();
  EXPECT_GT(bars[0]["points"]["_LeftGripPoint"].GetFloat("x"),
            bars[0]["points"]["_RightGripPoint"].GetFloat("x"));
}

TEST_F(VariantRendererTest, ThePointsDocumentListsEveryPictureInItsStackingLayer) {
  ASSERT_TRUE(Run());
  auto doc = Document(0);
  ASSERT_TRUE(doc);
  const JsonNode root = doc->root();
  // Compares the keys as a sequence, so the order in which the members are written is checked
  // along with their names.
  EXPECT_EQ(root.Keys(), (std::vector<std::string>{"boards", "forks", "front_wheels", "rear_wheels",
                                                   "headsets", "clamps", "handlebars",
                                                   "_BoardPoint", "left_grip", "right_grip"}));
  struct Case {
    const char* list;
    std::string layer;
    std::vector<std::string> keys, points;
  } cases[] = {
      {"boards",
       "5",
       {"id", "path", "sku", "color", "layer", "griptape", "griptape_sku", "points"},
       {"pivot", "_ForkPoint", "_RearWheel", "_HeadsetPoint"}},
      {"forks", "2", {"id", "path", "sku", "color", "layer", "points"}, {"pivot", "_FrontWheel"}},
      {"front_wheels", "1", {"id", "path", "sku", "color", "layer", "points"}, {"pivot"}},
      {"rear_wheels", "3", {"id", "path", "sku", "color", "layer", "points"}, {"pivot"}},
      {"headsets",
       "6",
       {"id", "path", "sku", "color", "layer", "points"},
       {"pivot", "_ClampPoint"}},
      {"clamps", "7", {"id", "path", "sku", "color", "layer", "points"}, {"pivot"}},
      {"handlebars",
       "4",
       {"id", "path", "sku", "color", "layer", "angle_step", "points"},
       {"pivot", "_LeftGripPoint", "_RightGripPoint"}},
      {"left_grip",
       "8",
       {"id", "path", "sku", "color", "layer", "angle_step", "points"},
       {"pivot"}},
      {"right_grip",
       "9",
       {"id", "path", "sku", "color", "layer", "angle_step", "points"},
       {"pivot"}},
  };
  for (const Case& c : cases) {
    auto list = root[c.list].Elements();
    ASSERT_EQ(list.size(), 1u) << c.list;  // the default part alone
    const JsonNode& e = list[0];
    EXPECT_EQ(e.Keys(), c.keys) << c.list;
    EXPECT_EQ(e["layer"].StringValue(), c.layer) << c.list;
    EXPECT_EQ(e.GetString("id"), "default");
    EXPECT_EQ(e.GetString("sku"), "null");
    EXPECT_EQ(e["points"].Keys(), c.points) << c.list;
    for (const std::string& point : c.points) {
      // The coordinates have to be strings, not numbers; a missing point fails here too.
      EXPECT_TRUE(e["points"][point]["x"].IsString()) << c.list << point;
      EXPECT_TRUE(e["points"][point]["y"].IsString()) << c.list << point;
    }
    EXPECT_TRUE(Files::Exists(out + "/screens/0/" + e.GetString("path") + ".png")) << c.list;
  }
  // Unlike the lists around it, this member is a single point.
  EXPECT_TRUE(root["_BoardPoint"]["x"].IsString());
  EXPECT_EQ(root["boards"].At(0).GetString("path"), "decks/default");
  EXPECT_EQ(root["front_wheels"].At(0).GetString("path"), "wheels/default_front");
  EXPECT_EQ(root["rear_wheels"].At(0).GetString("path"), "wheels/default_rear");
  // The fixture bar's grip points are in line: its key starts with two zeros, and the grips
  // are named after it.
  std::string key = root["handlebars"].At(0).GetString("angle_step");
  // Searching backwards from position 0 tries that position alone, which makes this a prefix test:
  // "0_0_5" gives 0, while "10_0_5" gives npos although it contains the text.
  EXPECT_EQ(key.rfind("0_0_", 0), 0u) << key;
  // The grips depend on the handlebar's angles, so file name and entry carry the same key as the
  // bar they fit.
  EXPECT_EQ(root["left_grip"].At(0).GetString("path"), "grips/default_left_" + key);
  EXPECT_EQ(root["right_grip"].At(0).GetString("angle_step"), key);
}

TEST_F(VariantRendererTest, AFakeRenderWritesThePointsDocumentButNoPicture) {
  ctl->fakeRender = true;
  ASSERT_TRUE(Run());
  auto doc = Document(0);
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->root()["boards"].Size(), 1u);
  EXPECT_EQ(doc->root()["left_grip"].Size(), 1u);
  int pictures = 0;
  // Adds one for each file with the picture extension; the iterator needs `out` to exist, which
  // the document written there ensures.
  for (auto& f : fs::recursive_directory_iterator(out)) pictures += f.path().extension() == ".png";
  EXPECT_EQ(pictures, 0);
  // Board, fork, two wheels, headset, clamp, handlebar and two grips make nine.
  EXPECT_EQ(ctl->imagesDone(), 9);  // the nine default parts, recorded without files
}

TEST_F(VariantRendererTest, SpaceStartsOneRunAndARunCanBeStoppedAndResumed) {
  ctl->angles = {};  // all four
  // Holds the key for one frame and releases it for another, so that the next call is seen as a
  // new press.
  auto press = [&](engine::KeyCode k) {
    engine::Input::FeedKey(k, true);
    t.scene.Step(1.0f / 60);
    engine::Input::FeedKey(k, false);
    t.scene.Step(1.0f / 60);
  };
  Node* panel = t.scene.CreateNode("Panel_RenderProgress");
  ctl->progressPanel = panel;
  ctl->progressText = t.scene.CreateNode("Txt", panel)->AddComponent<engine::Text>();
  // A blank typed into a text field starts nothing.
  auto* field = t.scene.CreateNode("InputField_Name")->AddComponent<engine::InputField>();
  // While the field has the focus, Space belongs to it, so the same key press must leave the
  // renderer idle until the field is deactivated.
  field->ActivateInputField();
  ASSERT_TRUE(field->isFocused());
  press(engine::KeyCode::Space);
  EXPECT_FALSE(ctl->renderInProgress);
  field->DeactivateInputField();
  press(engine::KeyCode::Space);
  ASSERT_TRUE(ctl->renderInProgress);
  // The first document appearing means that angle 0 is finished and the run is moving on to angle
  // 1.
  for (int i = 0; i < 2000 && !Document(0); ++i) t.scene.Step(1.0f / 60);
  ASSERT_TRUE(Document(0));
  auto onAngle1 = [&] { return ctl->progressText->text.find("angle 1 (") != std::string::npos; };
  for (int i = 0; i < 600 && !onAngle1(); ++i) t.scene.Step(1.0f / 60);
  EXPECT_TRUE(panel->activeSelf());
  // Angle numbers start at 0 while the bracket counts finished angles, so during angle 1 exactly
  // one is done.
  EXPECT_NE(ctl->progressText->text.find("angle 1 (1 of 4 done)"), std::string::npos)
      << ctl->progressText->text;
  int pictures = ctl->imagesDone();
  press(engine::KeyCode::Space);  // a second run does not start meanwhile
  // The count covers the current run, so a restart would have thrown it back towards zero.
  EXPECT_GE(ctl->imagesDone(), pictures);
  press(engine::KeyCode::Backspace);
  // A stop takes effect only after the picture in hand, so frames must go on until the run has
  // wound down.
  for (int i = 0; i < 2000 && ctl->renderInProgress; ++i) t.scene.Step(1.0f / 60);
  ASSERT_FALSE(ctl->renderInProgress);
  EXPECT_FALSE(ctl->lastRunCompleted());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(Document(3));
  // An index of -1 stands for the default part.
  EXPECT_EQ(t.builder->deckIndex, -1);  // back on the default parts
  EXPECT_EQ(t.builder->griptapeIndex, -1);

  // Read before resuming, so that an unchanged time afterwards proves the finished angle was left
  // alone.
  auto first = fs::last_write_time(out + "/screens/0/data.json");
  ctl->resume = true;
  ASSERT_TRUE(Run(4000));
  EXPECT_TRUE(ctl->lastRunCompleted());
  for (int a = 0; a < 4; ++a) EXPECT_TRUE(Document(a)) << a;
  EXPECT_EQ(fs::last_write_time(out + "/screens/0/data.json"), first);  // not rendered again
  // The camera went round the scooter: the board point moved between the angles.
  EXPECT_NE(Document(0)->root()["_BoardPoint"].GetString("x"),
            Document(1)->root()["_BoardPoint"].GetString("x"));
}

TEST_F(VariantRendererTest, ACatalogueSkuCannotPutAPictureOutsideTheAngleFolder) {
  // SaveForkImage is called here without a run, so the points document has to be set up by hand
  // first.
  ctl->InitJson();
  engine::LogCapture log;
  // The SKUs hold ".." steps with either kind of slash. In "a/../../escaped" the first step only
  // undoes "a" and the second climbs out of the folder.
  for (const char* sku : {"../../../escaped", "/../escaped", "a/../../escaped", "x\\..\\escaped"})
    ctl->SaveForkImage(0, sku, "Black", "/screens/0", false);
  int refused = 0;
  for (const auto& line : log.Lines())
    refused += line.level == engine::Log::Level::Error &&
               line.text.find("would leave the angle folder") != std::string::npos;
  // One error for each of the four SKUs; a refused picture is neither counted nor entered in the
  // points document.
  EXPECT_EQ(refused, 4);
  EXPECT_EQ(ctl->imagesDone(), 0);
  EXPECT_EQ(ctl->PointsDocumentText().find("escaped"), std::string::npos);
  // Searches the whole data folder rather than `out`, because a path that climbs could end above
  // it.
  for (auto& f : fs::recursive_directory_iterator(t.data.path))
    EXPECT_EQ(f.path().string().find("escaped"), std::string::npos) << f.path();
  // Shows that the check lets a plain SKU through and that the file name is the SKU behind an
  // underscore.
  ctl->SaveForkImage(0, "APX-FORK-BLK", "Black", "/screens/0", false);  // an ordinary SKU
  EXPECT_TRUE(Files::Exists(out + "/screens/0/_APX-FORK-BLK.png"));
}

TEST_F(VariantRendererTest, TheCropKeepsEveryVisiblePixelAndNoEmptyBorder) {
  // A fixed seed gives the same rounds on a repeated run, so a failure can be reproduced.
  std::mt19937 rng(3);
  for (int round = 0; round < 20; ++round) {
    int w = 5 + static_cast<int>(rng() % 60), h = 5 + static_cast<int>(rng() % 60);
    engine::PixelBuffer p{w, h, 4, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
    int lit = 1 + static_cast<int>(rng() % 12), visible = 0;
    for (int i = 0; i < lit; ++i) {
      uint8_t* c = p.At(static_cast<int>(rng() % w), static_cast<int>(rng() % h));
      // The same pixel can be drawn twice, so it is counted only while its alpha is still 0,
      // before the line below sets it.
      if (c[3] == 0) ++visible;
      c[0] = static_cast<uint8_t>(rng());
      // Alpha lies between 1 and 255, so even the faintest pixel counts as visible and must
      // survive the crop.
      c[3] = static_cast<uint8_t>(1 + rng() % 255);
    }
    engine::Texture tex(w, h, engine::TextureFormat::RGBA8, false);
    tex.SetPixelBuffer(p);
    auto crop = ctl->OptimiseSize(tex);
    ASSERT_TRUE(crop);
    engine::PixelBuffer c = crop->GetPixelBuffer();
    auto [x0, y0, x1, y1] = ctl->lastImgSize;
    // Both corners of the box are inclusive, hence the 1: columns 3 to 7 make a width of 5.
    EXPECT_EQ(c.width, x1 - x0 + 1);
    EXPECT_EQ(c.height, y1 - y0 + 1);
    int kept = 0;
    bool top = false, bottom = false, left = false, right = false;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        const uint8_t* q = c.At(x, y);
        // The crop must be a plain copy: pixel (0, 0) equals source pixel (x0, y0) in all four
        // bytes.
        ASSERT_TRUE(std::equal(q, q + 4, p.At(x + x0, y + y0)));
        if (q[3] == 0) continue;
        ++kept;
        bottom |= y == 0;
        top |= y == c.height - 1;
        left |= x == 0;
        right |= x == c.width - 1;
      }
    EXPECT_EQ(kept, visible);
    // A visible pixel on each of the four edges means that the box cannot shrink, and the equal
    // counts above mean that nothing was cut off.
    EXPECT_TRUE(top && bottom && left && right);
  }
  engine::LogCapture log;
  engine::Texture empty(7, 5, engine::TextureFormat::RGBA8, false);
  EXPECT_FALSE(ctl->OptimiseSize(empty));
  EXPECT_TRUE(log.Contains("Empty texture"));
  // With nothing visible the box keeps its starting values, the minimum at the texture's size and
  // the maximum at 0, so a minimum above the maximum marks an empty picture.
  EXPECT_EQ(ctl->lastImgSize, (std::array<int, 4>{7, 5, 0, 0}));
}

}  // namespace
}  // namespace scooter
