#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/UIRect.h"

namespace engine {

class RectTransform;

// Moves a content rectangle inside a viewport by dragging (with inertia after release, and an
// elastic or clamped edge) and by the mouse wheel. Clipping to the viewport comes from a
// RectMask2D on the viewport. Other components on the same node get the drag and scroll events
// too (a paged view snaps from them).
class ScrollRect : public Component, public PointerHandler {
  ENGINE_COMPONENT(ScrollRect)
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ptr<RectTransform> content;
  Ptr<RectTransform> viewport;  // the node's own rectangle when not set
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second
  float scrollSensitivity = 40;     // units per wheel notch
  EventListOf<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2(0, 0); }
  bool dragging() const { return dragging_; }

  // 0 at the left / bottom end, 1 at the right / top end.
  Vector2 normalizedPosition();
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }

  unsigned HandledEvents() const override {
    return InitializePotentialDrag | BeginDrag | Drag | EndDrag | Scroll;
  }
  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = Vector2(0, 0); }
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void Fields(FieldVisitor& v) override;

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* viewRect() const;
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPosition(float value, int axis);
  void UpdatePrevData();

  Vector2 pointerStartLocalCursor_{0, 0};
  Vector2 contentStartPosition_{0, 0};
  UIRect viewBounds_, contentBounds_, prevViewBounds_, prevContentBounds_;
  Vector2 prevPosition_{0, 0};
  Vector2 velocity_{0, 0};
  bool dragging_ = false;
  bool scrolling_ = false;
  bool hasPrev_ = false;
};

}  // namespace engine
