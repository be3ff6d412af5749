/*
 * Builds a handlebar grip by turning two outlines about the X axis: a hollow rubber sleeve whose
 * outer radius carries the pattern, and a solid plug closing its outer end. Both become primitives
 * of one mesh. The rubber is bound to the product's look, the plug gets a hardware material picked
 * by style, and a look with options also yields a colour change.
 */
#include "content/tools/GripModel.h"

#include <cmath>

#include "content/tools/ScooterGeometry.h"

namespace scooter::content {
namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

ModelTemplate GripModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "grips";
  GltfScene& scene = t.scene;
  const engine::Matrix4 frame = AlongX();
  const float bore = ScooterGeometry::kGripTubeRadius;
  const float r0 = 0.0155f, len = params.length;
  const bool flanged = params.style == "Flanged";

  // Height of the pattern above r0 at x. Any style but Knurled and Waffle, Flanged included, gets
  // ribs. Waffle at x = 0.007: fmod gives 0.002, below 0.0032, so the surface is raised by 0.0007.
  auto relief = [&](float x) {
    if (params.style == "Knurled") return 0.0005f * std::abs(std::sin(2 * kPi * x / 0.004f));
    if (params.style == "Waffle") return std::fmod(x, 0.005f) < 0.0032f ? 0.0007f : 0.0f;
    return std::cos(2 * kPi * x / 0.008f) > 0.2f ? 0.0008f : 0.0f;  // ribs
  };
  std::vector<MeshBuilder::ProfilePoint> rubber;
  const float start = 0.003f;
  rubber.push_back({bore, start, true});
  rubber.push_back({r0 - 0.001f, start, true});
  float bodyEnd = flanged ? len - 0.009f : len - 0.004f;
  for (float x = start + 0.001f; x < bodyEnd; x += 0.001f) {
    // Soft shoulders at both ends of the patterned part.
    float fade = std::min(1.0f, std::min(x - start, bodyEnd - x) / 0.006f);
    // At x = 0.006 fade is 0.003 / 0.006 = 0.5, so the pattern has half its height there.
    rubber.push_back({r0 + relief(x) * fade, x, false});
  }
  if (flanged) {
    rubber.push_back({r0, bodyEnd, true});
    rubber.push_back({0.0215f, bodyEnd + 0.002f, true});
    rubber.push_back({0.0215f, len - 0.002f, true});
    rubber.push_back({0.02f, len, true});
  } else {
    rubber.push_back({r0 - 0.0015f, len, true});
  }
  rubber.push_back({bore, len, true});
  // Back to the first point, so the outline closes along the bore.
  rubber.push_back({bore, start, true});
  MeshBuilder grip;
  grip.Lathe(rubber, 28, frame);

  MeshBuilder end;
  end.Lathe({{0, -0.004f, true},
             {0.0128f, -0.004f, true},
             {0.0142f, -0.0025f, true},
             {0.0142f, start, true},
             {0, start, true}},
            32, frame);

  GltfScene::Mesh mesh{"Grip", {}};
  mesh.primitives.push_back({grip, -1, false, {}});
  mesh.primitives.push_back(
      {end, ProductLook::Hardware(scene, flanged ? "Steel" : "Plastic"), false, {}});
  // Bind before AddMeshNode: that takes the mesh by value, so later changes here would not reach
  // the scene.
  auto perOption = look.Bind(scene, mesh.primitives[0], "Grip", Palette::Surface::Rubber);
  scene.AddMeshNode("Grip", mesh);

  t.options = look.Values();
  if (!look.options.empty()) {
    ModelTemplate::ColourChange change;
    look.AddTo(change, "Grip", 0, perOption);
    t.colourChanges.push_back(change);
  }
  return t;
}

}  // namespace scooter::content
