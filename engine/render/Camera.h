#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Ray.h"
#include "engine/render/Rect.h"

namespace engine {

class Material;
class RenderTarget;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A perspective camera looking along its node's forward (+Z) axis. It draws the renderers on
// the layers of its culling mask into its target (or the screen), in its viewport rectangle.
// Screen points are pixels of the target with the origin at the bottom-left; viewport points
// run 0 to 1 across the camera's rectangle; the z of both is the distance in front of the
// camera in world units.
class Camera : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised viewport
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  unsigned cullingMask = Layers::kEverything;
  float depth = 0.0f;  // cameras draw in increasing depth
  std::shared_ptr<RenderTarget> targetTexture;
  // Drawn over the camera's picture as a full-screen pass; the material gets the picture as
  // "_MainTex" and the depth as "_CameraDepthTexture".
  std::shared_ptr<Material> postEffect;

  void Fields(FieldVisitor& v) override;

  // Pixel size of the viewport in the target (or the screen).
  int pixelWidth() const;
  int pixelHeight() const;
  Rect pixelRect() const;
  float aspect() const;
  void SetAspect(float aspect);
  void ResetAspect();  // back to the viewport's own width / height

  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0)); }

  // Draws this camera now (into its target or the screen); false when no renderer exists.
  bool Render();

  // Every enabled camera in an active node of a scene, in creation order.
  static std::vector<Camera*> All();
  // The enabled camera drawing to the screen with the lowest depth; null when none.
  static Camera* main();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Width and height of what the camera draws into.
  Vector2 TargetSize() const;
  float aspect_ = 0.0f;  // 0: follow the viewport
};

}  // namespace engine
