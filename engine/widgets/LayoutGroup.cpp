/*
 * Gathers the children to lay out and supplies the alignment and placement arithmetic that derived
 * groups share. Positions are measured from the parent's left or top edge.
 */
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ComponentCast.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/LayoutUtility.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void LayoutGroup::Fields(FieldVisitor& v) {
  v("padding", padding);
  v("childAlignment", childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const { return FindComponent<RectTransform>(node()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // The list is rebuilt on each horizontal pass and keeps raw pointers, so it goes stale when
  // children are removed.
  rectChildren_.clear();
  for (auto& child : node()->children()) {
    if (!child->activeSelf()) continue;
    auto* rt = FindComponent<RectTransform>(child.get());
    if (!rt || LayoutUtility::IgnoresLayout(*rt)) continue;
    rectChildren_.push_back(rt);
  }
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
  totalMin_[axis] = min;
  totalPreferred_[axis] = preferred;
  totalFlexible_[axis] = flexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  int a = static_cast<int>(childAlignment);
  // Reads the anchor as a cell of a 3 by 3 grid: value 5 gives 1 across and 0.5 down.
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required =
      requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
  float available = rectTransform()->rect().size()[axis];
  float surplus = available - required;
  // Width 200 with padding 10 and 20 and a need of 100 leaves 70; centred, the start is 10 + 35 =
  // 45. A negative surplus shifts the content the other way.
  return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  // Moves the child and keeps its current size on this axis.
  SetChildAlongAxis(child, axis, pos, child.sizeDelta()[axis]);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(
      axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

}  // namespace engine
