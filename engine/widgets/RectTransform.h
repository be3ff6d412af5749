#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/widgets/UIRect.h"

namespace engine {

class FieldVisitor;

// The rectangle of a widget node within its parent's rectangle: anchors (fractions of the
// parent rectangle), a pivot (fraction of its own), the anchored position (pivot relative to
// the anchors' reference point) and the size delta (size beyond the anchors' span). The node's
// local position follows from these; widget world space is screen pixels, origin bottom-left.
class RectTransform : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 pivot() const { return pivot_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetPivot(Vector2 v);

  // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-right.
  Vector2 offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
  Vector2 offsetMax() const { return anchoredPosition_ + sizeDelta_ * (Vector2(1) - pivot_); }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);

  // The rectangle in the node's local space (its origin is the pivot).
  UIRect rect() const;
  // The parent's rectangle (zero-sized when the parent is not a widget).
  UIRect parentRect() const;
  RectTransform* parentRectTransform() const;

  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent and places the rectangle `inset` from it.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // Corners in world space (screen pixels): bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The screen-aligned bounds of the world corners.
  UIRect WorldRect() const;
  // A screen point in this rectangle's local space; whether it lies inside.
  Vector2 ScreenToLocal(Vector2 screen) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  // Writes the node's local position from the rectangle (layout calls it for every node).
  void UpdateLocalPosition();

  void Fields(FieldVisitor& v) override;

  // Every change of any rectangle moves this on, which drops the cached rectangles.
  static void Invalidate() { ++generation_; }

 protected:
  void Awake() override { UpdateLocalPosition(); }

 private:
  void Changed();
  mutable UIRect cachedRect_;
  mutable uint64_t cachedGeneration_ = ~0ull;
  mutable const Node* cachedParent_ = nullptr;
  static inline uint64_t generation_ = 0;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
