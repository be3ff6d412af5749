/*
 * A plain float rectangle with derived edges, comparison and a field visitor.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // The right and top edges are outside, so rectangles that touch never share a point: x 0 with
  // width 10 excludes 10.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }

  // The visitor gets references, so it can write the fields too.
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
    v("width", width);
    v("height", height);
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
