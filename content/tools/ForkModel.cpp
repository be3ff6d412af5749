#include "content/tools/ForkModel.h"

#include <cmath>

#include "content/tools/ScooterGeometry.h"

namespace scooter::content {
namespace {

using engine::Vector2;
using engine::Vector3;
using G = ScooterGeometry;
constexpr float kPi = 3.14159265358979f;

}  // namespace

ModelTemplate ForkModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "fork";
  GltfScene& scene = t.scene;
  const float gap = params.maxWheel > 0.115f ? 0.035f : 0.031f;  // between the legs
  const float legT = 0.009f;
  const float axleY = -G::kForkLength;

  MeshBuilder fork;
  // Steerer through the head tube and up into the bar; a threaded one ends in threads.
  bool threaded = params.type == "Threaded";
  float steererTop = threaded ? 0.165f : 0.178f;
  float rs = G::kSteererRadius;
  fork.Lathe(
      {{0, -0.006f, true}, {rs, -0.006f, true}, {rs, steererTop, true}, {0, steererTop, true}}, 32,
      engine::Matrix4(1.0f));
  if (threaded) {
    for (float y = 0.128f; y < steererTop - 0.003f; y += 0.0045f) {
      fork.Lathe({{rs - 0.0003f, y, true},
                  {rs + 0.0007f, y + 0.001f, false},
                  {rs + 0.0007f, y + 0.0015f, false},
                  {rs - 0.0003f, y + 0.0025f, true}},
                 32, engine::Matrix4(1.0f));
    }
  }
  // Crown: a block across both legs; IHC crowns are taller.
  float crownH = params.type == "IHC" ? 0.028f : 0.024f;
  float crownW = gap / 2 + legT + 0.003f;
  fork.Box({crownW * 2, crownH, 0.034f}, Translate({0, -0.006f - crownH / 2, 0}));
  // Legs: tapered blades rounded about the axle.
  std::vector<Vector2> leg;  // (z, y)
  const float rEnd = 0.011f;
  const float topY = -0.006f - crownH + 0.002f;
  leg.push_back({-0.015f, topY});
  for (int i = 0; i <= 10; ++i) {
    float a = kPi + kPi * static_cast<float>(i) / 10;  // round the bottom, rear to front
    leg.push_back({rEnd * std::cos(a), axleY + rEnd * std::sin(a)});
  }
  leg.push_back({0.015f, topY});
  // Counter-clockwise in (z, y): down the rear edge, round the end, up the front edge.
  for (float x : {gap / 2, -gap / 2 - legT}) fork.Prism(leg, -x - legT, -x, RotateY(-90));

  GltfScene::Mesh forkMesh{"Fork", {}};
  forkMesh.primitives.push_back({fork, -1, false, {}});
  auto perOption = look.Bind(scene, forkMesh.primitives[0], "Fork", Palette::Surface::Metal);
  scene.AddMeshNode("Fork", forkMesh);

  // Hardware: the axle bolt with its heads and the crown race under the head tube.
  MeshBuilder bolt;
  float xe = gap / 2 + legT + 0.002f;
  bolt.Tube({{-xe, axleY, 0}, {xe, axleY, 0}}, 0.005f, 16, engine::Matrix4(1.0f));
  for (float x : {-xe - 0.004f, xe}) {
    bolt.Lathe({{0, 0, true}, {0.0075f, 0, true}, {0.0075f, 0.004f, true}, {0, 0.004f, true}}, 6,
               Translate({x, axleY, 0}) * AlongX());
  }
  MeshBuilder race;
  race.Lathe({{rs, -0.007f, true},
              {0.0262f, -0.007f, true},
              {0.0262f, -0.001f, true},
              {0.0235f, 0.0f, true},
              {rs, 0.0f, true},
              {rs, -0.007f, true}},
             40, engine::Matrix4(1.0f));
  GltfScene::Mesh hardware{"Hardware", {}};
  hardware.primitives.push_back({bolt, ProductLook::Hardware(scene, "Steel"), false, {}});
  hardware.primitives.push_back({race, ProductLook::Hardware(scene, "Bearing"), false, {}});
  scene.AddMeshNode("Hardware", hardware);

  scene.AddNode("_FrontWheel", -1, {0, axleY, 0});

  t.options = look.Values();
  if (!look.options.empty()) {
    ModelTemplate::ColourChange change;
    look.AddTo(change, "Fork", 0, perOption);
    t.colourChanges.push_back(change);
  }
  return t;
}

}  // namespace scooter::content
