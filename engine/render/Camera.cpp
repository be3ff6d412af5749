/*
 * Turns a camera's node pose, lens settings and viewport rectangle into matrices, and maps points
 * between world, viewport and screen space. Screen conversions go through viewport space, which in
 * turn rests on pixelRect and aspect, so a change to the target or rectangle reaches them all on
 * the next call; nothing is cached. Enabled cameras enter a shared list in OnEnable and leave it
 * in OnDisable, and All and main read that list.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
std::vector<Ptr<Camera>>& Registry() {
  static std::vector<Ptr<Camera>> r;
  return r;
}
}  // namespace

// The aspect override is not listed here, so visitors never see it.
void Camera::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("fieldOfView", fieldOfView);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("rect", rect);
  v("clearFlags", clearFlags);
  v("backgroundColor", backgroundColor);
  v("cullingMask", cullingMask);
  v("depth", depth);
  v("targetTexture", targetTexture);
  v("postEffect", postEffect);
}

Vector2 Camera::TargetSize() const {
  if (targetTexture) return {targetTexture->width(), targetTexture->height()};
  return {Input::screenWidth(), Input::screenHeight()};
}

Rect Camera::pixelRect() const {
  Vector2 s = TargetSize();
  // Both edges are clamped rather than the size, so a rectangle hanging off the target keeps just
  // its visible part: x -0.25 with width 0.5 on 1080 pixels gives x 0 and width 270.
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
  float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return {std::round(x0 * s.x), std::round(y0 * s.y), std::round((x1 - x0) * s.x),
          std::round((y1 - y0) * s.y)};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  if (aspect_ > 0.0f) return aspect_;
  Rect r = pixelRect();
  // A viewport without height yields 1 instead of a division by zero.
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// Zero marks "no override", so a non-positive value has the same effect as ResetAspect.
void Camera::SetAspect(float a) { aspect_ = a > 0.0f ? a : 0.0f; }
void Camera::ResetAspect() { aspect_ = 0.0f; }

Matrix4 Camera::worldToCameraMatrix() const {
  if (!node()) return Matrix4(1.0f);
  // Scale does not belong in a view.
  Matrix4 m = math::TRS(node()->position(), node()->rotation(), Vector3(1));
  return glm::inverse(m);
}

Matrix4 Camera::projectionMatrix() const {
  float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
  // ViewportToWorldPoint repeats this clamp; the two must agree, or points would not survive the
  // trip to the viewport and back.
  float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  // Left-handed: x right, y up, z forward.
  return glm::perspectiveLH_NO(fov * kDeg2Rad, aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& w) const {
  Vector4 view = worldToCameraMatrix() * Vector4(w, 1.0f);
  Vector4 clip = projectionMatrix() * view;
  // A point in the plane of the camera has no projection, so the viewport centre stands in for it.
  if (std::fabs(clip.w) < 1e-12f) return {0.5f, 0.5f, view.z};
  Vector3 ndc = Vector3(clip) / clip.w;
  // The z is the view-space distance, not the projected depth, because ViewportToWorldPoint needs
  // it to invert this. It is negative behind the camera.
  return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f,
          s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& w) const {
  return ViewportToScreenPoint(WorldToViewportPoint(w));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  // The point at distance v.z along the camera's forward axis through the viewport point.
  float t = std::tan(std::clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
  // Maps 0..1 to -1..1 and scales by the half height of the view at that distance: at 60 degrees
  // and z 10, t is about 0.577, so v.y = 1 lies about 5.77 above the axis.
  Vector3 local((v.x * 2.0f - 1.0f) * t * aspect() * v.z, (v.y * 2.0f - 1.0f) * t * v.z, v.z);
  if (!node()) return local;
  return node()->position() + node()->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  // The caller's z is ignored; the ray starts on the near plane and points away from the camera
  // position.
  Vector3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
  Vector3 origin = node() ? node()->position() : Vector3(0);
  return Ray(nearPoint, nearPoint - origin);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
  return ViewportPointToRay(ScreenToViewportPoint(s));
}

bool Camera::Render() {
  Renderer* r = Renderer::Instance();
  if (!r) {
    Log::Error("Camera.Render: no renderer (no graphics context)");
    return false;
  }
  r->RenderCamera(*this);
  return true;
}

std::vector<Camera*> Camera::All() {
  auto& r = Registry();
  // Drops entries whose camera is gone before any pointer is taken from them.
  std::erase_if(r, [](auto& p) { return !p; });
  std::vector<Camera*> out;
  for (auto& p : r) out.push_back(p.get());
  return out;
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : All())
    if (!c->targetTexture && (!best || c->depth < best->depth)) best = c;
  return best;
}

// Appends without looking for duplicates, so the list follows the order of enabling.
void Camera::OnEnable() { Registry().emplace_back(this); }

void Camera::OnDisable() {
  std::erase_if(Registry(), [this](auto& p) { return !p || p.get() == this; });
}

}  // namespace engine
