/*
 * Builds a clamp template from two mesh nodes: a body that takes the product's look, and steel
 * bolts placed from the same height and outer radius. The type sets height, wall and bolt
 * positions first, and the later shapes follow from them. What the look returns when bound to the
 * body goes into the colour change at the end.
 */
#include "content/tools/ClampModel.h"

#include "content/tools/ScooterGeometry.h"

namespace scooter::content {

using G = ScooterGeometry;

ModelTemplate ClampModel::Build(const Params& params, const ProductLook& look) {
  ModelTemplate t;
  t.kind = "clamp";
  GltfScene& scene = t.scene;
  const bool scs = params.type == "SCS";
  // The bore is 0.3 mm wider in radius than the tube, so the two surfaces don't coincide and
  // flicker.
  const float ri = (params.oversized ? G::kOversizedTubeRadius : G::kStandardTubeRadius) + 0.0003f;
  const float ro = ri + (scs ? 0.0068f : 0.0055f);
  // Any type other than SCS or Triple gets the Double's 40 mm height and two bolts.
  const float h = scs ? 0.062f : params.type == "Triple" ? 0.050f : 0.040f;
  // Fractions of the height. On the 62 mm SCS they give about 9.3, 23.6, 38.4 and 52.7 mm, two on
  // each side of the waist.
  std::vector<float> bolts = scs ? std::vector<float>{0.15f, 0.38f, 0.62f, 0.85f}
                             : params.type == "Triple" ? std::vector<float>{0.2f, 0.5f, 0.8f}
                                                       : std::vector<float>{0.28f, 0.72f};

  MeshBuilder body;
  const float c = 0.0015f;  // chamfer
  std::vector<MeshBuilder::ProfilePoint> collar = {
      {ri, 0, true},     {ro - c, 0, true}, {ro, c, true}, {ro, h - c, true},
      {ro - c, h, true}, {ri, h, true},     {ri, 0, true}};
  if (scs) {
    // A waist between the steerer's half and the bar's half.
    collar = {{ri, 0, true},
              {ro - c, 0, true},
              {ro, c, true},
              {ro, h * 0.47f, true},
              {ro - 0.0012f, h * 0.5f, true},
              {ro, h * 0.53f, true},
              {ro, h - c, true},
              {ro - c, h, true},
              {ri, h, true},
              {ri, 0, true}};
  }
  body.Lathe(collar, 48, engine::Matrix4(1.0f));
  // Lugs either side of the slit at the back (-Z).
  const float lugDepth = 0.013f, lugZ = -(ro + lugDepth / 2 - 0.004f);
  // Each lug is 8 mm wide about x = 5.5 mm either way, so the inner faces stand at 1.5 mm and
  // leave a 3 mm slit.
  for (float x : {-0.0055f, 0.0055f}) {
    body.Box({0.008f, h - 0.003f, lugDepth}, Translate({x, h / 2, lugZ}));
  }
  GltfScene::Mesh mesh{"Clamp", {}};
  mesh.primitives.push_back({body, -1, false, {}});
  // Bind before AddMeshNode, which takes the mesh by value; later changes to this local one would
  // not reach the scene.
  auto perOption = look.Bind(scene, mesh.primitives[0], "Clamp", Palette::Surface::Metal);
  scene.AddMeshNode("Clamp", mesh);

  MeshBuilder hardware;
  const float boltZ = -(ro + 0.0045f);
  for (float f : bolts) {
    float y = h * f;
    hardware.Tube({{-0.0115f, y, boltZ}, {0.0115f, y, boltZ}}, 0.0028f, 12, engine::Matrix4(1.0f));
    // The head starts at x = 9.5 mm, the lug's outer face, and its profile dips in the middle to
    // form a socket.
    hardware.Lathe({{0, 0, true},
                    {0.0046f, 0, true},
                    {0.0046f, 0.004f, true},
                    {0.002f, 0.004f, true},
                    {0.002f, 0.0025f, true},
                    {0, 0.0025f, true}},
                   20, Translate({0.0095f, y, boltZ}) * AlongX());
  }
  GltfScene::Mesh bolt{"Bolts", {}};
  bolt.primitives.push_back({hardware, ProductLook::Hardware(scene, "Steel"), false, {}});
  scene.AddMeshNode("Bolts", bolt);

  t.options = look.Values();
  if (!look.options.empty()) {
    ModelTemplate::ColourChange change;
    // "Clamp" and 0 must keep matching the node name and primitive index used above.
    look.AddTo(change, "Clamp", 0, perOption);
    t.colourChanges.push_back(change);
  }
  return t;
}

}  // namespace scooter::content
