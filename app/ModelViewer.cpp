/*
 * Loads a model and builds a complete scene around it: a turntable holding the model and its
 * shadow, a camera and a key light. The steps depend on each other in order. The model is measured
 * and moved onto the axis first, then its moved vertices are sampled to find the camera distance,
 * and the light takes its direction from the finished camera. A model that fails to load returns
 * before any node is created.
 */
#include "app/ModelViewer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Turntable.h"
#include "engine/core/Scene.h"
#include "engine/model/ModelImporter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace scooter {

using namespace engine;

bool ModelViewer::Build(Scene& scene, const std::string& modelPath, std::string* error) {
  auto imported = ModelImporter::Load(modelPath);
  if (!imported) {
    if (error) *error = imported.error;
    return false;
  }
  Node* table = scene.CreateNode("Turntable");
  // The table takes over the imported root; the pointer kept here is for the steps below.
  Node* model = table->AddChild(std::move(imported.root));

  // Frame what the model shows, wherever its origin is.
  Bounds b;
  bool any = false;
  for (auto* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
    if (!r->mesh()) continue;
    // The first box is copied, not merged, so that the starting value of b cannot stretch the
    // result.
    if (!any)
      b = r->bounds(), any = true;
    else
      b.Encapsulate(r->bounds());
  }
  // Without any mesh a box at the origin stands in, which gives the sizes below something to work
  // with.
  if (!any) b = Bounds(Vector3(0), Vector3(1));
  // Stand the model on the ground at the turntable's axis.
  model->SetPosition(model->position() - Vector3(b.center.x, b.min().y, b.center.z));
  // From here b serves for its sizes alone, as its position is that from before the move. With
  // centre (5, 3, 1) and a half height of 1, the model moved by (-5, -2, -1), stands from 0 to 2
  // and has its centre at (0, 1, 0).
  float radius = std::max(glm::length(b.extents), 1e-3f);
  Vector3 centre(0, b.extents.y, 0);

  // As a child of the table the shadow turns with the model, so its longer side stays under the
  // model's longer side.
  Node* shadow = scene.CreateNode("Shadow", table);
  shadow->AddComponent<MeshFilter>()->mesh = Primitives::Quad(1.0f);
  auto shadowMat = Material::Create("Custom/BlobShadow");
  shadowMat->SetColor("_Color", Color(0.0f, 0.0f, 0.0f, 0.5f));
  shadowMat->SetFloat("_Inner", 0.15f);
  shadow->AddComponent<MeshRenderer>()->SetSharedMaterial(shadowMat);
  shadow->SetLocalScale({b.size().x * 1.6f + radius * 0.3f, 1, b.size().z * 1.3f + radius * 0.3f});
  shadow->SetLocalPosition({0, 0.001f * radius, 0});
  table->AddComponent<Turntable>();

  Node* camNode = scene.CreateNode("Main Camera");
  auto* cam = camNode->AddComponent<Camera>();
  cam->backgroundColor = Color(0.91f, 0.915f, 0.925f, 1.0f);
  cam->fieldOfView = 35.0f;
  // Both planes scale with the model, so tiny and huge models are clipped alike.
  cam->nearClipPlane = radius * 0.05f;
  cam->farClipPlane = radius * 50.0f;
  float yaw = 35.0f * kDeg2Rad, elevation = 16.0f * kDeg2Rad;
  Vector3 dir(std::sin(yaw) * std::cos(elevation), std::sin(elevation),
              std::cos(yaw) * std::cos(elevation));
  // Move in or out until the model fills most of the view at every turn of the table.
  std::vector<Vector3> points;
  for (auto* r : model->GetComponentsInChildren<MeshRenderer>(true)) {
    Mesh* mesh = r->mesh();
    if (!mesh) continue;
    Matrix4 m = r->node()->localToWorldMatrix();
    // Thins out large meshes: 7999 vertices are all taken, while 8000 give a step of 2 and 4000
    // points.
    size_t step = std::max<size_t>(1, mesh->vertices().size() / 4000);
    for (size_t i = 0; i < mesh->vertices().size(); i += step)
      points.push_back(Vector3(m * Vector4(mesh->vertices()[i], 1.0f)));
  }
  float tanV = std::tan(cam->fieldOfView * 0.5f * kDeg2Rad), tanH = tanV * cam->aspect();
  // First guess: at half the view angle, 17.5 degrees, a sphere of this radius touches the upper
  // and lower edges from about 3.3 radii away.
  float distance = radius / std::sin(cam->fieldOfView * 0.5f * kDeg2Rad);
  camNode->SetPosition(centre + dir * distance);
  camNode->LookAt(centre);
  // Moving along dir does not turn the camera, so these axes hold for every distance tried below.
  Vector3 R = camNode->right(), U = camNode->up(), F = camNode->forward();
  // Here worst is the largest offset from the view's middle, with 1 at the edge. A value of 0.425
  // halves the distance to reach 0.85. Perspective makes near points grow faster than far ones, so
  // one correction is not exact and it is repeated.
  for (int i = 0; i < 5 && !points.empty(); ++i) {
    Vector3 eye = centre + dir * distance;
    float worst = 0.0f;
    for (int a = 0; a < 360; a += 30) {
      Quaternion turn = math::AngleAxis(static_cast<float>(a), {0, 1, 0});
      for (const Vector3& p : points) {
        Vector3 d = turn * p - eye;
        // The floor keeps a point beside or behind the eye from dividing by zero or flipping sign;
        // its huge ratio pushes the camera back.
        float z = std::max(glm::dot(d, F), 1e-4f);
        worst = std::max({worst, std::fabs(glm::dot(d, R)) / (z * tanH),
                          std::fabs(glm::dot(d, U)) / (z * tanV)});
      }
    }
    distance *= worst / 0.85f;
  }
  // The loop changed just the number, so the node still has to be moved.
  camNode->SetPosition(centre + dir * distance);
  camNode->LookAt(centre);

  // Key light from above the camera's left; the renderer adds a fill from the other side.
  Node* lightNode = scene.CreateNode("Key Light");
  auto* key = lightNode->AddComponent<Light>();
  key->intensity = 2.2f;
  key->color = Color(1.0f, 0.97f, 0.93f);
  Vector3 travel =
      glm::normalize(camNode->forward() * 0.55f - camNode->up() * 0.75f + camNode->right() * 0.45f);
  lightNode->SetRotation(math::LookRotation(travel));
  return true;
}

}  // namespace scooter
