#include "content/tools/ShadowModel.h"

#include "content/tools/TexturePainter.h"

namespace scooter::content {

ModelTemplate ShadowModel::Build(float sizeX, float sizeZ) {
  ModelTemplate t;
  t.kind = "shadow";
  MeshBuilder quad;
  // A millimetre above the ground so it never fights with a floor drawn at y = 0.
  quad.QuadXZ(sizeX, sizeZ, Translate({0, 0.001f, 0}));
  GltfScene::Material m;
  m.name = "Shadow";
  m.baseColor = engine::Vector4(0, 0, 0, 0.55f);
  m.roughness = 1;
  m.blend = true;
  m.doubleSided = true;
  m.texture = t.scene.AddTexture("ShadowBlob", TexturePainter::ShadowBlob(64).ToPng());
  m.shader = "Custom/BlobShadow";
  GltfScene::Mesh mesh{"Shadow", {}};
  mesh.primitives.push_back({quad, t.scene.AddMaterial(m), false, {}});
  t.scene.AddMeshNode("Shadow", mesh);
  return t;
}

}  // namespace scooter::content
