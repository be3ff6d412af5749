/*
 * Photographs one model tree at a time and returns the picture as RGB pixels. The constructor
 * builds a lasting set of stage, shadow, camera and light, and each Shoot call hangs its subject
 * on that stage, measures it in world space, moves it onto the ground, fits the camera to it,
 * renders and removes it again. Shadow size, clip planes, camera distance and light direction are
 * worked out afresh for each subject, so nothing measured carries over between shots.
 */
#include "content/tools/ProductPhotographer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace scooter::content {

using namespace engine;

ProductPhotographer::ProductPhotographer(Scene& scene, Renderer& renderer, int size)
    : scene_(scene), renderer_(renderer), size_(size) {
  target_ = std::make_shared<RenderTarget>(size, size, 24, 4);
  stage_ = scene.CreateNode("Stage");
  shadow_ = scene.CreateNode("Shadow", stage_);
  // The quad has side 1, so the scale Shoot sets on this node is the shadow's size in metres.
  shadow_->AddComponent<MeshFilter>()->mesh = Primitives::Quad(1.0f);
  auto shadowMat = Material::Create("Custom/BlobShadow");
  shadowMat->SetColor("_Color", Color(0.0f, 0.0f, 0.0f, 0.45f));
  shadowMat->SetFloat("_Inner", 0.15f);
  shadow_->AddComponent<MeshRenderer>()->SetSharedMaterial(shadowMat);

  cameraNode_ = scene.CreateNode("Product Camera");
  camera_ = cameraNode_->AddComponent<Camera>();
  camera_->backgroundColor = Color(0.93f, 0.935f, 0.94f, 1.0f);
  camera_->fieldOfView = 30.0f;
  camera_->targetTexture = target_;
  light_ = scene.CreateNode("Key Light");
  auto* key = light_->AddComponent<Light>();
  key->intensity = 2.2f;
  key->color = Color(1.0f, 0.97f, 0.93f);
}

// Only the reference to the render target is released here; the nodes made in the constructor are
// not removed from the scene.
ProductPhotographer::~ProductPhotographer() = default;

PixelBuffer ProductPhotographer::Shoot(std::unique_ptr<Node> subject) {
  Node* model = stage_->AddChild(std::move(subject));
  Bounds b;
  bool any = false;
  std::vector<Vector3> points;
  for (auto* r : model->GetComponentsInChildren<MeshRenderer>(false)) {
    Mesh* mesh = r->mesh();
    if (!mesh) continue;
    if (!any) {
      b = r->bounds();
      any = true;
    } else {
      b.Encapsulate(r->bounds());
    }
    Matrix4 m = r->node()->localToWorldMatrix();
    // Takes every vertex of a mesh with fewer than 6000 and thins larger ones: 10000 / 3000 gives
    // step 3, so 3334 points.
    size_t step = std::max<size_t>(1, mesh->vertices().size() / 3000);
    for (size_t i = 0; i < mesh->vertices().size(); i += step) {
      points.push_back(Vector3(m * Vector4(mesh->vertices()[i], 1.0f)));
    }
  }
  // Without a mesh there are no bounds, so a small box stands in to keep the radius and the camera
  // set-up usable.
  if (!any) b = Bounds(Vector3(0), Vector3(0.1f));
  // Stand the subject on the ground, centred.
  Vector3 shift(-b.center.x, -b.min().y, -b.center.z);
  model->SetPosition(model->position() + shift);
  // The points were taken before the move and must follow it. The box is left as it was, because
  // only its size and extents are used from here on.
  for (Vector3& p : points) p += shift;
  float radius = std::max(glm::length(b.extents), 1e-3f);
  Vector3 centre(0, b.extents.y, 0);
  shadow_->SetLocalScale({b.size().x * 1.4f + radius * 0.3f, 1, b.size().z * 1.2f + radius * 0.3f});
  shadow_->SetLocalPosition({0, 0.0005f, 0});

  // The front three-quarter view, moved in until the subject fills 88 % of the picture.
  float yaw = 38.0f * kDeg2Rad, elevation = 18.0f * kDeg2Rad;
  // A vector of length 1, so multiplying it by the distance places the eye exactly that far from
  // the centre.
  Vector3 dir(std::sin(yaw) * std::cos(elevation), std::sin(elevation),
              std::cos(yaw) * std::cos(elevation));
  camera_->nearClipPlane = radius * 0.02f;
  camera_->farClipPlane = radius * 60.0f;
  float tanHalf = std::tan(camera_->fieldOfView * 0.5f * kDeg2Rad);
  // First guess: the bounding sphere just touches the view cone, with a 15 degree half angle about
  // 3.9 radii away.
  float distance = radius / std::sin(camera_->fieldOfView * 0.5f * kDeg2Rad);
  for (int i = 0; i < 6; ++i) {
    cameraNode_->SetPosition(centre + dir * distance);
    cameraNode_->LookAt(centre);
    Vector3 R = cameraNode_->right(), U = cameraNode_->up(), F = cameraNode_->forward();
    Vector3 eye = cameraNode_->position();
    float worst = 0;
    for (const Vector3& p : points) {
      Vector3 d = p - eye;
      // Points level with or behind the eye get a tiny depth, which yields a huge ratio and pushes
      // the camera back instead of dividing by zero.
      float z = std::max(glm::dot(d, F), 1e-4f);
      worst = std::max({worst, std::fabs(glm::dot(d, R)) / (z * tanHalf),
                        std::fabs(glm::dot(d, U)) / (z * tanHalf)});
    }
    if (worst <= 0) break;
    // A worst ratio of 0.44 halves the distance. Perspective makes this an approximation, hence
    // the repeated passes.
    distance *= worst / 0.88f;
  }
  // The last pass changed the distance after placing the camera, so it is placed once more; the
  // light below reads its final axes.
  cameraNode_->SetPosition(centre + dir * distance);
  cameraNode_->LookAt(centre);
  Vector3 travel = glm::normalize(cameraNode_->forward() * 0.55f - cameraNode_->up() * 0.75f +
                                  cameraNode_->right() * 0.45f);
  light_->SetRotation(math::LookRotation(travel));

  renderer_.RenderCamera(*camera_);
  PixelBuffer pixels = target_->ReadPixels();
  // Must follow the render, and leaves the stage empty for the next subject.
  scene_.DestroyImmediate(model);

  // RGB for the picture file (rows stay bottom up, as the codec expects).
  PixelBuffer out;
  out.width = pixels.width;
  out.height = pixels.height;
  out.channels = 3;
  out.data.resize(static_cast<size_t>(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* src = pixels.At(x, y);
      uint8_t* dst = out.At(x, y);
      dst[0] = src[0];
      dst[1] = src[1];
      dst[2] = src[2];
    }
  }
  return out;
}

}  // namespace scooter::content
