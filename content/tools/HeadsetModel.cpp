/*
 * Builds the top of a headset as rings stacked along the steerer, each a closed outline turned
 * about the upright axis. The type picks the stack: a threaded one ends in a locknut, the others
 * in a spacer. Rings are gathered in two meshes by material, so nut and spacer share the cup's
 * look while the seal or washer gets the bearing material. A named node marks the top of the
 * stack.
 */
#include "content/tools/HeadsetModel.h"

#include "content/tools/ScooterGeometry.h"

namespace scooter::content {

using G = ScooterGeometry;

ModelTemplate HeadsetModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "headset";
  GltfScene& scene = t.scene;
  const engine::Matrix4 up(1.0f);
  // The bore of every ring, 0.0006 wider in radius than the steerer so the surfaces do not
  // coincide.
  const float rs = G::kSteererRadius + 0.0006f;
  const float top = G::kHeadsetStack;

  MeshBuilder cup, seal;
  if (params.type == "Threaded") {
    // Cup, washer and a hex locknut on the threads.
    cup.Lathe({{rs, -0.003f, true},
               {0.0265f, -0.003f, true},
               {0.0265f, 0.004f, true},
               {0.0245f, 0.005f, true},
               {rs, 0.005f, true},
               {rs, -0.003f, true}},
              48, up);
    seal.Lathe({{rs, 0.005f, true},
                {0.0215f, 0.005f, true},
                {0.0215f, 0.0068f, true},
                {rs, 0.0068f, true},
                {rs, 0.005f, true}},
               48, up);
    // Six segments instead of 48 turn the same kind of outline into a hexagon. It starts at
    // 0.0068, where the washer ends.
    cup.Lathe({{rs, 0.0068f, true},
               {0.0245f, 0.0068f, true},
               {0.0245f, top, true},
               {rs, top, true},
               {rs, 0.0068f, true}},
              6, up);
  } else {
    // Any type other than Threaded and Integrated gets the taller, wider cap. Heights follow from
    // capTop: at 0.009 the seal spans 0.009 to 0.0108 and the spacer fills the rest, so top must
    // lie above that.
    bool integrated = params.type == "Integrated";
    float capTop = integrated ? 0.005f : 0.009f;
    float capR = integrated ? 0.0255f : 0.0268f;
    cup.Lathe({{rs, -0.003f, true},
               {capR, -0.003f, true},
               {capR, capTop - 0.002f, true},
               {capR - 0.003f, capTop, true},
               {rs, capTop, true},
               {rs, -0.003f, true}},
              48, up);
    // The dark seal, then a spacer up to the clamp's seat.
    seal.Lathe({{rs, capTop, true},
                {0.0212f, capTop, true},
                {0.0212f, capTop + 0.0018f, true},
                {rs, capTop + 0.0018f, true},
                {rs, capTop, true}},
               48, up);
    cup.Lathe({{rs, capTop + 0.0018f, true},
               {0.0192f, capTop + 0.0018f, true},
               {0.0192f, top, true},
               {rs, top, true},
               {rs, capTop + 0.0018f, true}},
              48, up);
  }
  GltfScene::Mesh mesh{"Headset", {}};
  mesh.primitives.push_back({cup, -1, false, {}});
  mesh.primitives.push_back({seal, ProductLook::Hardware(scene, "Bearing"), false, {}});
  auto perOption = look.Bind(scene, mesh.primitives[0], "Headset", Palette::Surface::Metal);
  scene.AddMeshNode("Headset", mesh);
  // Uses the same height as the end of the nut or spacer; keep them equal, or attached parts would
  // float or sink.
  scene.AddNode("_ClampPoint", -1, {0, top, 0});

  t.options = look.Values();
  if (!look.options.empty()) {
    ModelTemplate::ColourChange change;
    look.AddTo(change, "Headset", 0, perOption);
    t.colourChanges.push_back(change);
  }
  return t;
}

}  // namespace scooter::content
