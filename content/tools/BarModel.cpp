/*
 * Builds a handlebar as one mesh of overlapping tubes, with the grip points as empty nodes beside
 * it. One function gives the crossbar's centre line, and the tube, the gussets and the grip points
 * all take their positions from it, so they stay together when the shape changes. The look is
 * bound last and adds colour changes only if it has options.
 */
#include "content/tools/BarModel.h"

#include <algorithm>
#include <cmath>

#include "content/tools/ScooterGeometry.h"

namespace scooter::content {
namespace {

using engine::Vector3;
using G = ScooterGeometry;

float Smoothstep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

ModelTemplate BarModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "bar";
  GltfScene& scene = t.scene;
  const float rs = params.oversized ? G::kOversizedTubeRadius : G::kStandardTubeRadius;
  const float rc = G::kGripTubeRadius;
  // Lowered by the grip radius so that the ends of a straight bar top out at params.height.
  const float yc = params.height - rc;
  const float half = params.width / 2;
  const engine::Matrix4 id(1.0f);
  const bool bent = params.shape == "Bent T";
  const bool ybar = params.shape == "Y";

  // The crossbar's centre line; a bent bar sweeps up and back beyond the middle.
  auto cross = [&](float x) {
    // Flat up to 0.09 from the middle, fully swept from 0.21. At x = 0.15 the blend is 0.5, so the
    // line is 0.011 up and 0.01 back.
    float f = bent ? Smoothstep((std::abs(x) - 0.09f) / 0.12f) : 0.0f;
    return Vector3(x, yc + 0.022f * f, -0.02f * f);
  };
  MeshBuilder bar;
  std::vector<Vector3> crossPath;
  for (int i = 0; i <= 48; ++i) crossPath.push_back(cross(-half + params.width * i / 48.0f));
  // Thicker in the middle where it meets the stem, grip size towards the ends.
  float mid = ybar ? rc * 1.08f : rs * 0.82f;
  bar.Tube(
      crossPath,
      [&](float s) {
        // Distance from the middle, with s running 0 to 1 along the path. The extra thickness is
        // gone at 0.13.
        float x = std::abs(s - 0.5f) * params.width;
        return rc + (mid - rc) * Smoothstep(1 - x / 0.13f);
      },
      28, id);

  if (ybar) {
    float yj = yc - 0.17f;
    bar.Tube({{0, 0, 0}, {0, yj + 0.01f, 0}}, rs, 28, id);
    for (float side : {-1.0f, 1.0f}) {
      // Control points of a cubic curve for each arm, from the stem to the crossbar's centre line.
      // The crossbar is straight here, as a Y is never bent, so the arm's end at yc lies inside
      // it.
      Vector3 p0(0, yj, 0), p1(side * 0.012f, yj + 0.08f, 0), p2(side * 0.11f, yc - 0.03f, 0),
          p3(side * 0.12f, yc, 0);
      std::vector<Vector3> arm;
      for (int i = 0; i <= 20; ++i) {
        float u = i / 20.0f, iu = 1 - u;
        arm.push_back(iu * iu * iu * p0 + 3 * iu * iu * u * p1 + 3 * iu * u * u * p2 +
                      u * u * u * p3);
      }
      bar.Tube(
          arm, [&](float s) { return rs * (0.95f - 0.2f * s); }, 24, id);
    }
  } else {
    bar.Tube({{0, 0, 0}, {0, yc, 0}}, rs, 28, id);
    // Gussets bracing the crossbar to the stem.
    for (float side : {-1.0f, 1.0f}) {
      // 0.075 lies within the flat middle, so the gussets are the same on bent and straight bars.
      bar.Tube({{0, yc - 0.085f, 0}, cross(side * 0.075f) - Vector3(0, rc * 0.4f, 0)}, 0.0055f, 14,
               id);
    }
  }

  GltfScene::Mesh mesh{"Bar", {}};
  mesh.primitives.push_back({bar, -1, false, {}});
  auto perOption = look.Bind(scene, mesh.primitives[0], "Bar", Palette::Surface::Metal);
  scene.AddMeshNode("Bar", mesh);
  scene.AddNode("_LeftGripPoint", -1, cross(-half));
  scene.AddNode("_RightGripPoint", -1, cross(half));
  scene.AddNode("_MidGripPoint", -1, cross(0));

  t.options = look.Values();
  if (!look.options.empty()) {
    ModelTemplate::ColourChange change;
    look.AddTo(change, "Bar", 0, perOption);
    t.colourChanges.push_back(change);
  }
  return t;
}

}  // namespace scooter::content
