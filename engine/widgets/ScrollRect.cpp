/*
 * Moves a content rectangle behind a viewport by dragging, wheel, inertia and spring-back. Content
 * and viewport bounds are both held in the viewport's space, and CalculateOffset compares them to
 * find the shift that would close a gap at an edge. Pointer handlers move the content at once;
 * LateUpdate then lays it out, continues any free motion, samples the drag speed and reports
 * changes. The stored bounds describe the content's position when they were measured, so code that
 * reads them calls UpdateBounds first and after each move.
 */
#include "engine/widgets/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

namespace {

// Damps a pull past the edge: the result grows ever more slowly and stays below viewSize. A pull
// of 100 in a view of 500 gives (1 - 1 / 1.11) * 500, about 49.5. The sign follows the input.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - (1 / ((std::abs(overStretching) * 0.55f / viewSize) + 1))) * viewSize *
         (overStretching < 0 ? -1.0f : 1.0f);
}

// Eases towards the target like a critically damped spring. The velocity is both read and updated,
// so the caller must carry it from one frame to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float output = target + (change + temp) * e;
  // Once the step would pass the target, it ends exactly there with no speed left, so the spring
  // does not swing back.
  if ((originalTo - current > 0) == (output > originalTo)) {
    output = originalTo;
    velocity = dt > 0 ? (output - originalTo) / dt : 0;
  }
  return output;
}

}  // namespace

void ScrollRect::Fields(FieldVisitor& v) {
  v("content", content);
  v("viewport", viewport);
  v("horizontal", horizontal);
  v("vertical", vertical);
  v("movementType", movementType);
  v("elasticity", elasticity);
  v("inertia", inertia);
  v("decelerationRate", decelerationRate);
  v("scrollSensitivity", scrollSensitivity);
  v("onValueChanged", onValueChanged);
}

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport.get() : GetComponent<RectTransform>();
}

// Dropping the drag flag makes later OnDrag calls do nothing until a new drag begins, and the
// zeroed velocity keeps old motion from resuming on enable.
void ScrollRect::OnDisable() {
  dragging_ = false;
  scrolling_ = false;
  velocity_ = Vector2(0, 0);
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!content) {
    contentBounds_ = UIRect();
    return;
  }
  // The content's corners in the viewport's space.
  auto corners = content->GetWorldCorners();
  Matrix4 toView = view->node()->worldToLocalMatrix();
  // Starts inverted, so the first corner sets both limits.
  Vector2 lo(1e30f), hi(-1e30f);
  for (auto& c : corners) {
    Vector2 p(toView * Vector4(c, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Vector2 size = hi - lo, center = (lo + hi) * 0.5f;
  // Content smaller than the view counts as view-sized, placed by its pivot.
  Vector2 pivot = content->pivot();
  Vector2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0) {
      // Content 300 wide in a view of 500 with pivot 0 has an excess of 200: the centre moves
      // right by 100, which leaves the left edge where it was and puts all the spare room on the
      // right.
      center[a] -= excess[a] * (pivot[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  }
  contentBounds_ = UIRect::MinMax(center - size * 0.5f, center + size * 0.5f);
}

// Gives the correction needed after the content has moved by delta, without moving it. For a view
// from 0 to 500 and content from 20 to 1020, the x correction is -20. Unrestricted movement and
// switched-off axes give 0, and the 0.001 tolerance ignores rounding noise.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset(0, 0);
  if (movementType == MovementType::Unrestricted) return offset;
  Vector2 min = contentBounds_.min() + delta, max = contentBounds_.max() + delta;
  if (horizontal) {
    float minOffset = viewBounds_.x - min.x, maxOffset = viewBounds_.xMax() - max.x;
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float minOffset = viewBounds_.y - min.y, maxOffset = viewBounds_.yMax() - max.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  if (!content) return;
  Vector2 current = content->anchoredPosition();
  // A switched-off axis keeps its current value, so callers may compute both axes freely.
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    content->SetAnchoredPosition(position);
    LayoutRebuilder::UpdatePositions(content->node());
    UpdateBounds();
  }
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content || !viewRect()) return;
  UpdateBounds();
  // Both starting points are kept so that OnDrag can work from the total pointer travel.
  pointerStartLocalCursor_ = viewRect()->ScreenToLocal(data.position);
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_ || !isActiveAndEnabled() || !content) return;
  Vector2 local = viewRect()->ScreenToLocal(data.position);
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so edge damping does not pile up
  // from one event to the next.
  Vector2 position = contentStartPosition_ + (local - pointerStartLocalCursor_);
  // The bounds belong to the current position, so the delta is taken from there and not from the
  // drag's start.
  Vector2 offset = CalculateOffset(position - content->anchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The position now sits at the edge; subtracting the damped correction puts part of the pull
    // back. In a view of 500, a drag 100 past the edge shows as about 49.5.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

// The velocity sampled during the drag is left in place; LateUpdate carries the motion on from it.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vector2 delta = data.scrollDelta;
  delta.y *= -1;  // wheel away from the user moves the content down, towards the top
  if (vertical && !horizontal) {
    // With one axis in use, the larger component drives it, so a sideways wheel also scrolls a
    // vertical list.
    if (std::abs(delta.x) > std::abs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(delta.y) > std::abs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  if (data.IsScrolling()) scrolling_ = true;
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Elastic movement may overshoot here; LateUpdate springs it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
  if (!content || !viewRect()) return;
  // Layout comes before measuring, as changed items can resize the content and with it the limits.
  LayoutRebuilder::Rebuild(content->node());
  UpdateBounds();
  float dt = Time::deltaTime();
  Vector2 offset = CalculateOffset(Vector2(0, 0));
  if (!dragging_ && dt > 0 && (offset != Vector2(0, 0) || velocity_ != Vector2(0, 0))) {
    Vector2 position = content->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0) {
        float speed = velocity_[a];
        // A wheel step since the last LateUpdate triples the smoothing time, so the spring resists
        // scrolling less.
        float smooth = scrolling_ ? elasticity * 3 : elasticity;
        position[a] = SmoothDamp(content->anchoredPosition()[a],
                                 content->anchoredPosition()[a] + offset[a], speed, smooth, dt);
        if (std::abs(speed) < 1) speed = 0;
        velocity_[a] = speed;
      } else if (inertia) {
        // The power of dt makes the decay independent of frame rate: a rate of 0.25 leaves a
        // quarter of the speed after one second. Speeds below 1 become 0, so the motion ends.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1) velocity_[a] = 0;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      offset = CalculateOffset(position - content->anchoredPosition());
      position += offset;
    }
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vector2 newVelocity = (content->anchoredPosition() - prevPosition_) / dt;
    // Blending evens out jumps between frames: a frame of 0.02 seconds takes one fifth of the new
    // speed, and one of 0.1 or longer takes all of it.
    velocity_ = glm::mix(velocity_, newVelocity, std::min(1.0f, dt * 10));
  }
  if (!hasPrev_ || !(viewBounds_ == prevViewBounds_) || !(contentBounds_ == prevContentBounds_) ||
      content->anchoredPosition() != prevPosition_) {
    // The first pass only records the state, so listeners hear of later changes and not of the
    // initial layout.
    if (hasPrev_) onValueChanged.Invoke(normalizedPosition());
    UpdatePrevData();
  }
  scrolling_ = false;
}

void ScrollRect::UpdatePrevData() {
  prevPosition_ = content ? content->anchoredPosition() : Vector2(0, 0);
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  hasPrev_ = true;
}

Vector2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  Vector2 out(0, 0);
  for (int a = 0; a < 2; ++a) {
    float contentSize = contentBounds_.size()[a], viewSize = viewBounds_.size()[a];
    float viewMin = viewBounds_.min()[a], contentMin = contentBounds_.min()[a];
    // No hidden length means nothing to divide by, so the answer is just one end or the other.
    if (contentSize <= viewSize + 0.001f)
      out[a] = viewMin > contentMin ? 1.0f : 0.0f;
    else
      out[a] = (viewMin - contentMin) / (contentSize - viewSize);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 v) {
  SetNormalizedPosition(v.x, 0);
  SetNormalizedPosition(v.y, 1);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!content || !viewRect()) return;
  LayoutRebuilder::Rebuild(content->node());
  UpdateBounds();
  float hidden = contentBounds_.size()[axis] - viewBounds_.size()[axis];
  // With 1000 units hidden, a value of 1 puts the content's start 1000 before the view's. Values
  // outside 0 to 1 are not clamped here.
  float contentMinTarget = viewBounds_.min()[axis] - value * hidden;
  Vector2 pos = content->anchoredPosition();
  float next = pos[axis] + contentMinTarget - contentBounds_.min()[axis];
  if (std::abs(pos[axis] - next) > 0.01f) {
    pos[axis] = next;
    content->SetAnchoredPosition(pos);
    LayoutRebuilder::UpdatePositions(content->node());
    // Without this, leftover inertia would carry the content away from the position just set.
    velocity_[axis] = 0;
    UpdateBounds();
  }
}

}  // namespace engine
