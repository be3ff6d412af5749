/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and the node's
 * local position. Setters edit the stored values and end in Changed(), which moves on a generation
 * counter shared by all instances before the position is rewritten. Sizes are pulled from the
 * parent chain on demand by rect(), while a position is pushed, and only for the changed node
 * itself; its descendants need their own UpdateLocalPosition() call.
 */
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ComponentCast.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"

namespace engine {

void RectTransform::Fields(FieldVisitor& v) {
  v("anchorMin", anchorMin_);
  v("anchorMax", anchorMax_);
  v("anchoredPosition", anchoredPosition_);
  v("sizeDelta", sizeDelta_);
  v("pivot", pivot_);
}

RectTransform* RectTransform::parentRectTransform() const {
  Node* p = node() ? node()->parent() : nullptr;
  return FindComponent<RectTransform>(p);
}

UIRect RectTransform::parentRect() const {
  RectTransform* p = parentRectTransform();
  return p ? p->rect() : UIRect();
}

UIRect RectTransform::rect() const {
  const Node* parent = node() ? node()->parent() : nullptr;
  // The shared counter lets a child notice a parent's new size without being told. The parent
  // pointer is compared too, so a move to another parent also misses the cache.
  if (cachedGeneration_ == generation_ && cachedParent_ == parent) return cachedRect_;
  UIRect pr = parentRect();
  // A parent 500 wide, anchors 0 to 1 and a size delta of -20 give a width of 480; with pivot 0.5,
  // x starts at -240.
  Vector2 size = pr.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  cachedRect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  cachedGeneration_ = generation_;
  cachedParent_ = parent;
  return cachedRect_;
}

void RectTransform::Changed() {
  ++generation_;
  UpdateLocalPosition();
}

void RectTransform::UpdateLocalPosition() {
  if (!node()) return;
  RectTransform* p = parentRectTransform();
  if (!p) return;  // a top-level widget (a canvas) places itself
  UIRect pr = p->rect();
  Vector2 anchorRef = pr.min() + pr.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  Vector2 pos = anchorRef + anchoredPosition_;
  Vector3 lp = node()->localPosition();
  // The node's z is kept, and an unchanged position is not written again.
  if (lp.x != pos.x || lp.y != pos.y) node()->SetLocalPosition(Vector3(pos, lp.z));
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  Changed();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  Changed();
}
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  Changed();
}

void RectTransform::SetOffsetMin(Vector2 v) {
  // The pivot's share of the shift keeps the opposite corner still: with pivot 0.5, raising the
  // left offset by 10 cuts the size by 10 and moves the position by 5, so offsetMax() is
  // unchanged.
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += offset * (Vector2(1) - pivot_);
  Changed();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += offset * pivot_;
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int a = axis == Axis::Horizontal ? 0 : 1;
  UIRect pr = parentRect();
  // Solves the size formula of rect() for the delta: size 300 in a parent 400 wide with anchors 0
  // to 1 stores -100.
  sizeDelta_[a] = size - pr.size()[a] * (anchorMax_[a] - anchorMin_[a]);
  Changed();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  float anchor = end ? 1.0f : 0.0f;
  anchorMin_[a] = anchor;
  anchorMax_[a] = anchor;
  sizeDelta_[a] = size;
  // The position is that of the pivot, not of the edge: right edge, inset 10, size 100 and pivot
  // 0.5 give -10 - 50 = -60.
  anchoredPosition_[a] = end ? -inset - size * (1 - pivot_[a]) : inset + size * pivot_[a];
  Changed();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  UIRect r = rect();
  Matrix4 m = node() ? node()->localToWorldMatrix() : Matrix4(1.0f);
  auto tp = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
  return {tp(r.x, r.y), tp(r.x, r.yMax()), tp(r.xMax(), r.yMax()), tp(r.xMax(), r.y)};
}

UIRect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  Vector2 lo(c[0]), hi(c[0]);
  // Under rotation any corner can be the extreme one, so all four are compared.
  for (auto& p : c) {
    lo = glm::min(lo, Vector2(p));
    hi = glm::max(hi, Vector2(p));
  }
  return UIRect::MinMax(lo, hi);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  if (!node()) return screen;
  return Vector2(node()->worldToLocalMatrix() * Vector4(screen, 0, 1));
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  return rect().Contains(ScreenToLocal(screen));
}

}  // namespace engine
