#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/render/Ray.h"

namespace engine {

// An axis-aligned box given by its centre and half size.
struct Bounds {
  Vector3 center{0, 0, 0};
  Vector3 extents{0, 0, 0};

  Bounds() = default;
  Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
  static Bounds FromMinMax(const Vector3& min, const Vector3& max);

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }

  void Encapsulate(const Vector3& point);
  void Encapsulate(const Bounds& other);
  void Expand(float amount) { extents += Vector3(amount * 0.5f); }
  bool Contains(const Vector3& point) const;
  // Distance along the ray to the box (0 when the origin is inside); none when it misses.
  std::optional<float> IntersectRay(const Ray& ray) const;
  // The box around these bounds after transforming them with `m`.
  Bounds Transformed(const Matrix4& m) const;

  friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
