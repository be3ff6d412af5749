#include "app/DefaultParts.h"

#include "engine/device/Application.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "assembly/ChangeGriptape.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/render/Color32.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scenefile/SceneLoader.h"

namespace scooter {

using namespace engine;

namespace {

// Applied as -7 degrees about X, which takes +Y to about (0, 0.993, -0.122), so the top of the
// head tube moves towards -Z.
constexpr float kHeadTubeTilt = 7.0f;  // degrees, top leaning back
constexpr float kWheelRadius = 0.055f;
// Bottom of the head tube in the deck's frame. It has to stay above kForkLeg, whose initialiser
// reads it: such constants are set up in order of declaration. kForkLeg comes to (0.15 - 0.055) /
// cos 7°, about 0.0957.
const Vector3 kForkPoint(0, 0.15f, 0.33f);
constexpr float kHeadTubeLength = 0.13f;
// Fork leg length along the steerer that brings the front axle to the rear axle's height.
const float kForkLeg = (kForkPoint.y - kWheelRadius) / std::cos(kHeadTubeTilt * kDeg2Rad);

std::shared_ptr<Material> Lit(const char* name, Color c, float metallic, float roughness,
                              const char* shader = "Standard") {
  auto m = Material::Create(shader);
  m->name = name;
  m->SetColor(c);
  m->SetFloat("_Metallic", metallic);
  m->SetFloat("_Roughness", roughness);
  return m;
}

Node* Part(Node* parent, const char* name, std::shared_ptr<Mesh> mesh,
           std::shared_ptr<Material> material, Vector3 position,
           Quaternion rotation = math::Identity()) {
  // The position is the centre of the boxes and cylinders used here, so callers offset by half a
  // length to put an end at a given spot.
  Node* n = parent->CreateChild(name);
  n->SetLocalPosition(position);
  n->SetLocalRotation(rotation);
  n->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  n->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return n;
}

Node* Point(Node* parent, const char* name, Vector3 position) {
  Node* n = parent->CreateChild(name);
  n->SetLocalPosition(position);
  return n;
}

// Dark grit with a lighter speckle, opaque (the deck shader mixes it by its alpha).
std::shared_ptr<Texture> GritTexture() {
  auto t = std::make_shared<Texture>(64, 64);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> grain(14, 34);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // The base grain is 14 to 34 and about one pixel in 23 gets 40 more, so v reaches 74 at most
      // and blue 76, well inside a byte.
      auto v = static_cast<uint8_t>(grain(rng) + ((x * 7 + y * 13) % 23 == 0 ? 40 : 0));
      t->SetPixel(x, y, Color32(v, v, static_cast<uint8_t>(v + 2), 255));
    }
  t->Apply();
  return t;
}

}  // namespace

std::string DefaultParts::ContentModelsDir() { return Application::generatedDataPath(); }

bool DefaultParts::InstallFromContent(const std::string& dir, Scene& scene, LoadManager& loader,
                                      ScooterBuilder& builder) {
  // The deck file stands for the whole set: when it is absent this returns false without logging.
  // Past this point a tree that fails to load is logged as an error.
  if (dir.empty() || !Files::Exists(Files::Combine(dir, "defaults/default_deck.json")))
    return false;
  auto parts = std::make_shared<DefaultParts>();
  // The order is tied to the indices used below: templates[0] becomes the default deck and
  // templates[9] the rear wheel's shadow.
  const char* names[] = {"default_deck",     "default_fork",  "default_wheel",
                         "default_headset",  "default_clamp", "default_handlebar",
                         "default_grips",    "shadow_deck",   "shadow_front_wheel",
                         "shadow_rear_wheel"};
  for (const char* name : names) {
    std::string error;
    // Nothing has been given to the loader or the builder yet, so a failure at the fifth file just
    // drops the four trees held so far and leaves both untouched for Install to fill.
    auto tree = SceneLoader::LoadTemplate(
        Files::Combine(dir, std::string("defaults/") + name + ".json"), &error);
    if (!tree) {
      Log::Error("Default part " + std::string(name) + " not loaded: " + error +
                 "; the built-in parts stand in");
      return false;
    }
    parts->templates.push_back(std::move(tree));
  }
  // The griptape is optional: without a readable PNG the set still counts as complete, and
  // loader.defaultGriptape keeps the value it had.
  auto png = Files::ReadAllBytes(Files::Combine(dir, "defaults/default_griptape.png"));
  if (png) {
    std::vector<uint8_t> bytes(png->begin(), png->end());
    parts->griptape = Texture::FromImage(bytes);
  }
  auto& t = parts->templates;
  loader.defaultDeck = t[0].get();
  loader.defaultFork = t[1].get();
  loader.defaultWheel = t[2].get();
  loader.defaultHeadset = t[3].get();
  loader.defaultClamp = t[4].get();
  loader.defaultHandlebar = t[5].get();
  loader.defaultGrips = t[6].get();
  builder.shadowDeck = t[7].get();
  builder.shadowFwheel = t[8].get();
  builder.shadowRwheel = t[9].get();
  if (parts->griptape) loader.defaultGriptape = parts->griptape;
  scene.Keep(parts);
  Log::Info("Default parts from " + dir + "/defaults");
  return true;
}

void DefaultParts::Install(Scene& scene, LoadManager& loader, ScooterBuilder& builder) {
  if (InstallFromContent(ContentModelsDir(), scene, loader, builder)) return;
  auto parts = std::make_shared<DefaultParts>();
  auto deckPaint = Lit("Deck", Color(0.05f, 0.45f, 0.62f), 0.8f, 0.3f);
  auto forkPaint = Lit("Fork", Color(0.08f, 0.08f, 0.09f), 0.85f, 0.35f);
  auto chrome = Lit("Bar", Color(0.9f, 0.9f, 0.92f), 1.0f, 0.18f);
  auto rubber = Lit("Tyre", Color(0.11f, 0.11f, 0.12f), 0.0f, 0.85f);
  auto core = Lit("Core", Color(0.82f, 0.83f, 0.86f), 1.0f, 0.3f);
  auto gripRubber = Lit("Grip", Color(0.09f, 0.09f, 0.1f), 0.0f, 0.75f);
  Quaternion alongX = math::AngleAxis(90.0f, {0, 0, 1});  // cylinders run along Y
  // Starts a parentless root owned by templates. The vector holds unique_ptrs, so pointers
  // returned earlier stay good when it grows.
  auto make = [&](const char* name) {
    parts->templates.push_back(std::make_unique<Node>(name));
    return parts->templates.back().get();
  };

  // Deck: origin on the ground below the deck's middle; the platform, the neck rising to
  // the head tube, the dropout around the rear axle, the griptape sheet on top.
  Node* deck = make("DefaultDeck");
  float t = kHeadTubeTilt * kDeg2Rad;
  Vector3 tubeUp(0, std::cos(t), -std::sin(t));
  Vector3 headsetPoint = kForkPoint + tubeUp * kHeadTubeLength;
  // Centred at y 0.085 and 0.03 thick, the box has its top at 0.1. The griptape sheet below, 0.002
  // thick and centred at 0.101, rests on that face, so the two heights must change together.
  Part(deck, "Platform", Primitives::Box({0.115f, 0.03f, 0.425f}), deckPaint, {0, 0.085f, 0.0075f});
  Part(deck, "Neck", Primitives::Box({0.05f, 0.04f, 0.12f}), deckPaint, {0, 0.128f, 0.27f},
       math::AngleAxis(-12.0f, {1, 0, 0}));
  Part(deck, "HeadTube", Primitives::Cylinder(0.022f, kHeadTubeLength, 32), deckPaint,
       (kForkPoint + headsetPoint) * 0.5f, math::AngleAxis(-kHeadTubeTilt, {1, 0, 0}));
  // Plates 0.008 thick at x = ±0.021 have inner faces at 0.017, which clears the wheel's core with
  // its half width of 0.0135.
  for (float x : {-0.021f, 0.021f})
    Part(deck, "Dropout", Primitives::Box({0.008f, 0.05f, 0.1f}), deckPaint, {x, 0.07f, -0.25f});
  auto tapeMat = Lit("Griptape", Color(1, 1, 1), 0.0f, 0.95f, "Custom/Deck");
  tapeMat->SetColor(Color(0.1f, 0.1f, 0.1f));
  auto tapeMesh = Primitives::Box({0.11f, 0.002f, 0.41f});
  tapeMesh->SetUV2(tapeMesh->uv());
  Node* tape = Part(deck, "Griptape", tapeMesh, tapeMat, {0, 0.101f, 0.0075f});
  auto* changer = deck->AddComponent<ChangeGriptape>();
  changer->meshRenderer = tape->GetComponent<MeshRenderer>();
  Point(deck, "_ForkPoint", kForkPoint);
  Point(deck, "_HeadsetPoint", headsetPoint);
  // The height equals the wheel radius, so a wheel centred here touches the ground at y = 0.
  Point(deck, "_RearWheel", {0, kWheelRadius, -0.27f});

  // Fork: origin at the bottom of the head tube, upright; steerer up, legs down to the axle.
  Node* fork = make("DefaultFork");
  // Spans 0 to 0.17, which is 0.04 longer than the head tube, so its end sticks out at the top for
  // the clamp to go round.
  Part(fork, "Steerer", Primitives::Cylinder(0.012f, 0.17f, 24), forkPaint, {0, 0.085f, 0});
  Part(fork, "Crown", Primitives::Box({0.055f, 0.022f, 0.032f}), forkPaint, {0, -0.008f, 0});
  for (float x : {-0.021f, 0.021f})
    Part(fork, "Leg", Primitives::Box({0.01f, kForkLeg, 0.022f}), forkPaint,
         {x, -kForkLeg * 0.5f, 0});
  // With the fork leaning like the head tube, this point lies kForkLeg * cos 7° = 0.095 below
  // kForkPoint, at y = 0.055, level with the rear axle.
  Point(fork, "_FrontWheel", {0, -kForkLeg, 0});

  // Wheel: origin at the axle, the axle along X.
  // The root has no rotation of its own: placing a wheel zeroes it.
  Node* wheel = make("DefaultWheel");
  Part(wheel, "Tyre", Primitives::Cylinder(kWheelRadius, 0.024f, 48), rubber, Vector3(0), alongX);
  Part(wheel, "Core", Primitives::Cylinder(0.037f, 0.027f, 48), core, Vector3(0), alongX);

  // Headset: origin at the top of the head tube; the clamp point just above it.
  Node* headset = make("DefaultHeadset");
  Part(headset, "Cup", Primitives::Cylinder(0.025f, 0.016f, 32), chrome, {0, 0.004f, 0});
  // The cup spans y -0.004 to 0.012, so this is its top face.
  Point(headset, "_ClampPoint", {0, 0.012f, 0});

  // Clamp: origin at its bottom, around the steerer and the bar's stem.
  Node* clamp = make("DefaultClamp");
  Part(clamp, "Collar", Primitives::Cylinder(0.027f, 0.055f, 32), forkPaint, {0, 0.0275f, 0});
  for (float y : {0.015f, 0.04f})
    Part(clamp, "Bolt", Primitives::Box({0.012f, 0.008f, 0.012f}), chrome, {0, y, -0.029f});

  // Handlebar: origin at the bottom of the stem, crossbar on top.
  Node* bar = make("DefaultHandlebar");
  constexpr float kBarHeight = 0.58f, kBarHalfWidth = 0.28f;
  Part(bar, "Stem", Primitives::Cylinder(0.016f, kBarHeight, 32), chrome,
       {0, kBarHeight * 0.5f, 0});
  Part(bar, "Crossbar", Primitives::Cylinder(0.014f, kBarHalfWidth * 2, 32), chrome,
       {0, kBarHeight, 0}, alongX);
  Point(bar, "_LeftGripPoint", {-kBarHalfWidth, kBarHeight, 0});
  Point(bar, "_RightGripPoint", {kBarHalfWidth, kBarHeight, 0});
  Point(bar, "_MidGripPoint", {0, kBarHeight, 0});

  // Grip: origin at the outer end of the bar, extending along +X.
  Node* grip = make("DefaultGrips");
  // Centred at half its length, so it spans x 0 to 0.15. From the left grip point that runs
  // inwards along the bar; at the right one it takes a half turn to do so.
  Part(grip, "Grip", Primitives::Cylinder(0.019f, 0.15f, 32), gripRubber, {0.075f, 0, 0}, alongX);
  Part(grip, "BarEnd", Primitives::Cylinder(0.021f, 0.01f, 32), gripRubber, {0.004f, 0, 0}, alongX);

  // Shadows: flat quads on the ground.
  auto shadowMat = Material::Create("Custom/BlobShadow");
  shadowMat->SetColor("_Color", Color(0, 0, 0, 0.45f));
  shadowMat->SetFloat("_Inner", 0.2f);
  // The shadows share one material and are unit quads, so the x and z scales are their size in
  // metres.
  auto shadow = [&](const char* name, Vector3 scale) {
    Node* n = make(name);
    n->AddComponent<MeshFilter>()->mesh = Primitives::Quad(1.0f);
    n->AddComponent<MeshRenderer>()->SetSharedMaterial(shadowMat);
    n->SetLocalScale(scale);
    return n;
  };
  Node* shadowDeck = shadow("ShadowDeck", {0.24f, 1, 0.75f});
  Node* shadowF = shadow("ShadowFrontWheel", {0.09f, 1, 0.17f});
  Node* shadowR = shadow("ShadowRearWheel", {0.09f, 1, 0.17f});

  parts->griptape = GritTexture();
  loader.defaultDeck = deck;
  loader.defaultFork = fork;
  loader.defaultWheel = wheel;
  loader.defaultHeadset = headset;
  loader.defaultClamp = clamp;
  loader.defaultHandlebar = bar;
  loader.defaultGrips = grip;
  loader.defaultGriptape = parts->griptape;
  builder.shadowDeck = shadowDeck;
  builder.shadowFwheel = shadowF;
  builder.shadowRwheel = shadowR;
  // Without this the object would be destroyed on return and the pointers just handed out would
  // dangle.
  scene.Keep(parts);
}

}  // namespace scooter
