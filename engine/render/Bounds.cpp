#include "engine/render/Bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

Bounds Bounds::FromMinMax(const Vector3& mn, const Vector3& mx) {
  Bounds b;
  b.center = (mn + mx) * 0.5f;
  b.extents = (mx - mn) * 0.5f;
  return b;
}

void Bounds::Encapsulate(const Vector3& p) {
  *this = FromMinMax(glm::min(min(), p), glm::max(max(), p));
}

void Bounds::Encapsulate(const Bounds& o) {
  *this = FromMinMax(glm::min(min(), o.min()), glm::max(max(), o.max()));
}

bool Bounds::Contains(const Vector3& p) const {
  Vector3 mn = min(), mx = max();
  return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
}

std::optional<float> Bounds::IntersectRay(const Ray& ray) const {
  // Slab test; an axis the ray runs parallel to must already contain the origin.
  float tMin = 0.0f, tMax = std::numeric_limits<float>::infinity();
  Vector3 mn = min(), mx = max();
  for (int i = 0; i < 3; ++i) {
    float o = ray.origin[i], d = ray.direction[i];
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[i] || o > mx[i]) return std::nullopt;
      continue;
    }
    float t1 = (mn[i] - o) / d, t2 = (mx[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
  // The new half size is the absolute value of the matrix times the old half size.
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 e(0.0f);
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) e[row] += std::fabs(m[col][row]) * extents[col];
  Bounds b;
  b.center = c;
  b.extents = e;
  return b;
}

}  // namespace engine
