/*
 * Keeps one shared list of enabled box colliders and tests a ray against a single box at a time.
 * OnEnable adds a collider to the list and OnDisable removes it; All hands out the live ones, and
 * a ray caster then calls Intersect on them. The world pose is read from the node on each call, so
 * moving a node needs no update here.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace engine {
namespace {
std::vector<Ptr<BoxCollider>>& Registry() {
  static std::vector<Ptr<BoxCollider>> r;
  return r;
}
}  // namespace

void BoxCollider::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("center", center);
  v("size", size);
}

bool BoxCollider::FitToMesh() {
  auto* f = GetComponent<MeshFilter>();
  if (!f || !f->mesh) return false;
  center = f->mesh->bounds().center;
  size = f->mesh->bounds().size();
  return true;
}

void BoxCollider::OnEnable() {
  // A mesh given after the collider was added still sizes it.
  if (size == Vector3(0)) FitToMesh();
  Registry().emplace_back(this);
}

Bounds BoxCollider::bounds() const {
  if (!node()) return Bounds(center, size);
  return Bounds(center, size).Transformed(node()->localToWorldMatrix());
}

std::optional<std::pair<float, Vector3>> BoxCollider::Intersect(const Ray& ray) const {
  if (!node()) return std::nullopt;
  // In the node's own space the box is axis aligned; scale and rotation move into the ray.
  Matrix4 toWorld = node()->localToWorldMatrix();
  Matrix4 toLocal = glm::inverse(toWorld);
  Vector3 o = Vector3(toLocal * Vector4(ray.origin, 1.0f));
  Vector3 d = Vector3(toLocal * Vector4(ray.direction, 0.0f));
  float len = glm::length(d);
  // A zero or NaN length fails the first test and an infinite one the second, so a degenerate
  // direction gives no hit.
  if (!(len > 1e-12f) || !std::isfinite(len)) return std::nullopt;
  Ray local;
  local.origin = o;
  local.direction = d / len;
  auto t = Bounds(center, glm::abs(size)).IntersectRay(local);
  if (!t) return std::nullopt;
  // The point returns to world space before measuring, because under scale a local distance is not
  // a world distance.
  Vector3 world = Vector3(toWorld * Vector4(local.GetPoint(*t), 1.0f));
  return std::make_pair(glm::length(world - ray.origin), world);
}

std::vector<BoxCollider*> BoxCollider::All() {
  auto& r = Registry();
  // Drops pointers whose collider is gone, so the raw pointers returned are non-null.
  std::erase_if(r, [](auto& p) { return !p; });
  std::vector<BoxCollider*> out;
  for (auto& p : r) out.push_back(p.get());
  return out;
}

void BoxCollider::OnDisable() {
  std::erase_if(Registry(), [this](auto& p) { return !p || p.get() == this; });
}

}  // namespace engine
