/*
 * Builds one wheel mesh from turned profiles and boxes, then places it once or as a pair. The
 * tyre, core and bearings are separate primitives because each has its own material, and the
 * core's look varies with the product's options. All radii are worked inwards from the diameter,
 * and neighbouring parts overlap slightly so that no gap opens between them.
 */
#include "content/tools/WheelModel.h"

#include <cmath>
#include <cstdlib>

namespace scooter::content {
namespace {

using engine::Vector3;
using Profile = std::vector<MeshBuilder::ProfilePoint>;

}  // namespace

ModelTemplate WheelModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "wheels";
  GltfScene& scene = t.scene;
  const engine::Matrix4 axle = AlongX();
  const float r = params.diameter / 2;
  const float depth = params.diameter > 0.115f ? 0.019f : 0.017f;  // urethane thickness
  const float rim = r - depth;
  const float hw = params.width / 2;

  // Tyre: a flat-topped, round-shouldered section from the rim out to the tread.
  MeshBuilder tyre;
  Profile tp;
  tp.push_back({rim, -hw, true});
  for (int i = 0; i <= 24; ++i) {
    float h = -hw + params.width * static_cast<float>(i) / 24;
    // A fourth-power curve: the middle has the full radius, halfway to the side 98% of the depth
    // is left, and the edge drops to the rim. The max guards pow against a base that rounding has
    // pushed below zero.
    float q = std::pow(std::abs(h / hw), 4.0f);
    tp.push_back({rim + depth * std::pow(std::max(0.0f, 1 - q), 0.25f), h, i == 0 || i == 24});
  }
  tp.push_back({rim, hw, true});
  tp.push_back({rim, -hw, true});
  tyre.Lathe(tp, 64, axle);

  // Core: rim band, bearing hub and the web or spokes between them.
  MeshBuilder core;
  const float hubR = 0.0145f, axleR = 0.0045f, rimIn = rim - 0.006f;
  const float ch = hw - 0.002f;
  core.Lathe({{rimIn, -ch + 0.001f, true},
              {rim + 0.001f, -ch, true},
              {rim + 0.001f, ch, true},
              {rimIn, ch - 0.001f, true},
              {rimIn, -ch + 0.001f, true}},
             64, axle);
  core.Lathe({{axleR, -ch, true},
              {hubR, -ch, true},
              {hubR, ch, true},
              {axleR, ch, true},
              {axleR, -ch, true}},
             32, axle);
  const std::string& kind = params.core;
  if (kind == "Solid") {
    float web = ch - 0.002f;
    core.Lathe({{hubR - 0.001f, -web, true},
                {rimIn + 0.001f, -web * 0.7f, true},
                {rimIn + 0.001f, web * 0.7f, true},
                {hubR - 0.001f, web, true},
                {hubR - 0.001f, -web, true}},
               64, axle);
  } else {
    bool hollow = kind == "Hollow";
    // The count follows the seven characters of "Spoked ", so "Spoked 8" gives 8. The min stops a
    // shorter name at its terminator, where atoi returns 0 and the count becomes 3.
    int spokes =
        hollow ? 12 : std::max(3, std::atoi(kind.c_str() + std::min<size_t>(7, kind.size())));
    // Long enough to sink 0.001 into both hub and rim band: a diameter of 0.110 gives 0.032 -
    // 0.0145 + 0.002 = 0.0195.
    float len = rimIn - hubR + 0.002f;
    for (int layer = 0; layer < (hollow ? 2 : 1); ++layer) {
      float x = hollow ? (layer == 0 ? -ch * 0.55f : ch * 0.55f) : 0.0f;
      float thick = hollow ? ch * 0.5f : params.width * 0.55f;
      float tang = hollow ? 0.0035f : 0.0075f;
      for (int k = 0; k < spokes; ++k) {
        // The second layer of a hollow core is turned by half a step, 15 degrees with 12 spokes.
        float a = 360.0f * (static_cast<float>(k) + (layer == 1 ? 0.5f : 0.0f)) / spokes;
        core.Box({thick, len, tang}, RotateX(a) * Translate({x, hubR - 0.001f + len / 2, 0}));
      }
    }
  }
  // Bearings: dark seals in the hub on both sides.
  MeshBuilder bearings;
  for (float side : {-1.0f, 1.0f}) {
    float h0 = side * ch, h1 = side * (ch + 0.0006f);
    // The point order is mirrored so that both seals run the same way round as the hub outline
    // above.
    Profile b = side < 0 ? Profile{{axleR, h1, true}, {0.0115f, h1, true}, {0.0115f, h0, true}}
                         : Profile{{0.0115f, h0, true}, {0.0115f, h1, true}, {axleR, h1, true}};
    bearings.Lathe(b, 32, axle);
  }

  GltfScene::Mesh mesh{"Wheel", {}};
  // The core must stay first: Bind receives primitive 0 and AddTo names slot 0 below.
  mesh.primitives.push_back({core, -1, false, {}});
  mesh.primitives.push_back(
      {tyre,
       ProductLook::Material(scene, "Urethane", params.urethane, Palette::Surface::Urethane),
       false,
       {}});
  mesh.primitives.push_back({bearings, ProductLook::Hardware(scene, "Bearing"), false, {}});
  auto perOption = look.Bind(scene, mesh.primitives[0], "Core", Palette::Surface::Metal);

  t.options = look.Values();
  if (!params.pair) {
    scene.AddMeshNode("Wheel", mesh);
    return t;
  }
  int front = scene.AddMeshNode("Front", mesh);
  int rear = scene.AddNode("Rear");
  // Both nodes point at one mesh, so its geometry is stored once.
  scene.nodes[static_cast<size_t>(rear)].mesh = scene.nodes[static_cast<size_t>(front)].mesh;
  if (!look.options.empty()) {
    // Each wheel carries its own component: the wheels task instantiates the children alone.
    for (const char* node : {"Front", "Rear"}) {
      ModelTemplate::ColourChange change;
      change.node = node;
      look.AddTo(change, ".", 0, perOption);
      t.colourChanges.push_back(change);
    }
  }
  return t;
}

}  // namespace scooter::content
