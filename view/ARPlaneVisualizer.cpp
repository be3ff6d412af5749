/*
 * Lays a flat grid quad over each plane the AR plane manager tracks. Update compares the manager's
 * planes with shown_ every frame and hands new ones to Show, which adds a child node with a mesh
 * and a renderer. An id is drawn once, so a quad keeps the size and centre its plane had when
 * first seen. The quads share one material, made by the first Show.
 */
#include "view/ARPlaneVisualizer.h"

#include <algorithm>

#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace scooter {

void ARPlaneVisualizer::Fields(engine::FieldVisitor& v) {
  v("planeManager", planeManager);
  v("cellSize", cellSize);
}

void ARPlaneVisualizer::Update() {
  if (!planeManager) return;
  for (const engine::ARPlane& plane : planeManager->trackables())
    if (std::find(shown_.begin(), shown_.end(), plane.trackableId) == shown_.end()) Show(plane);
}

namespace {
// One grid cell: a thin light line along two edges, clear inside.
std::shared_ptr<engine::Texture> GridCell() {
  constexpr int n = 64;
  engine::PixelBuffer px;
  px.width = px.height = n;
  px.channels = 4;
  px.data.resize(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Two edges are enough: the texture repeats, so the neighbouring cells draw the line on the
      // other two.
      bool line = x < 2 || y < 2;
      uint8_t* p = px.At(x, y);
      p[0] = p[1] = p[2] = 255;
      p[3] = line ? 150 : 24;
    }
  auto t = std::make_shared<engine::Texture>(n, n);
  t->SetPixelBuffer(std::move(px));
  t->wrapMode = engine::TextureWrapMode::Repeat;
  t->Apply();
  return t;
}
}  // namespace

void ARPlaneVisualizer::Show(const engine::ARPlane& plane) {
  shown_.push_back(plane.trackableId);
  if (!material_) {
    material_ = engine::Material::Create("Unlit/Transparent");
    material_->SetTexture("_MainTex", GridCell());
    material_->SetColor("_Color", engine::Color(0.55f, 0.85f, 1.0f, 0.9f));
  }
  // The plane's size is two-dimensional: its y is the extent along z.
  float hx = plane.size.x / 2, hz = plane.size.y / 2;
  auto mesh = std::make_shared<engine::Mesh>();
  const engine::Vector3 c = plane.center;
  mesh->SetVertices({c + engine::Vector3(-hx, 0, -hz), c + engine::Vector3(-hx, 0, hz),
                     c + engine::Vector3(hx, 0, hz), c + engine::Vector3(hx, 0, -hz)});
  mesh->SetNormals(std::vector<engine::Vector3>(4, engine::Vector3(0, 1, 0)));
  // Texture repeats across the quad: a plane 2 m wide with 0.25 m cells gets u = 8. This relies on
  // Repeat wrapping and a cellSize other than zero.
  float u = plane.size.x / cellSize, w = plane.size.y / cellSize;
  mesh->SetUV({{0, 0}, {0, w}, {u, w}, {u, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2});  // seen from above and below
  engine::Node* n = node()->CreateChild("Plane " + plane.trackableId);
  n->AddComponent<engine::MeshFilter>()->mesh = mesh;
  n->AddComponent<engine::MeshRenderer>()->sharedMaterials = {material_};
}

}  // namespace scooter
