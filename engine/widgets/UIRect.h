#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle of the widget toolkit: x, y is the bottom-left corner.
struct UIRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr UIRect() = default;
  constexpr UIRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  static UIRect MinMax(Vector2 min, Vector2 max) {
    return {min.x, min.y, max.x - min.x, max.y - min.y};
  }

  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool Overlaps(const UIRect& o) const {
    return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
  }
  // The common part (zero-sized when they do not meet).
  UIRect Intersect(const UIRect& o) const {
    Vector2 lo = glm::max(min(), o.min());
    Vector2 hi = glm::max(lo, glm::min(max(), o.max()));
    return MinMax(lo, hi);
  }

  friend bool operator==(const UIRect&, const UIRect&) = default;
};

}  // namespace engine
