/*
 * Measures and places children in a line for both the horizontal and the vertical group.
 * CalcAlongAxis turns the children's sizes into minimum, preferred and flexible totals, and
 * SetChildrenAlongAxis later reads those totals to share out the real size. For an axis the totals
 * must therefore be computed before its children are set. GetChildSizes serves both steps, so they
 * measure a child by the same rule.
 */
#include "engine/widgets/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/LayoutUtility.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("spacing", spacing);
  v("childForceExpandWidth", childForceExpandWidth);
  v("childForceExpandHeight", childForceExpandHeight);
  v("childControlWidth", childControlWidth);
  v("childControlHeight", childControlHeight);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform& child, int axis,
                                                    bool controlSize, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) const {
  // A child whose size is not controlled counts with its current sizeDelta as both minimum and
  // preferred, so its slot cannot shrink below it.
  if (!controlSize) {
    min = child.sizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  // A weight of at least 1 gives even a rigid child a share of the spare room; a larger weight of
  // its own is kept.
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
  // True when the axis lies across the line: axis 1 of a horizontal group or axis 0 of a vertical
  // one.
  bool alongOtherAxis = isVertical ^ (axis == 1);
  const auto& children = rectChildren();
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      // Across the line the children overlap in extent, so the largest one decides and spacing
      // plays no part.
      totalMin = std::max(min + combinedPadding, totalMin);
      totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + spacing;
      totalPreferred += preferred + spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds a gap after each child, one too many: three children with spacing 10 add 30 for
  // two gaps. With no children nothing was added, so nothing is taken off.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing;
    totalPreferred -= spacing;
  }
  // A child may report a preferred size below its minimum; the total must not, since the later
  // interpolation runs from minimum to preferred.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  float size = rectTransform()->rect().size()[axis];
  bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
  bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  float alignmentOnAxis = GetAlignmentOnAxis(axis);
  bool alongOtherAxis = isVertical ^ (axis == 1);
  float pad = axis == 0 ? padding.horizontal() : padding.vertical();
  const auto& children = rectChildren();
  if (alongOtherAxis) {
    float innerSize = size - pad;
    for (RectTransform* child : children) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // Fills the inner size but stays between the child's minimum and its upper bound. With size
      // 100, padding 20, minimum 10 and preferred 50, a rigid child gets 50 and a flexible one 80.
      // The inner max keeps the upper bound from falling below the lower, which std::clamp
      // requires.
      float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
      float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        float offsetInCell = (required - child->sizeDelta()[axis]) * alignmentOnAxis;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  float pos = axis == 0 ? padding.left : padding.top;
  float itemFlexibleMultiplier = 0;
  float surplus = size - totalPreferred_[axis];
  if (surplus > 0) {
    // With no flexible child the whole line is shifted by the alignment. The padding is taken off
    // because GetStartOffset adds it again. Otherwise the surplus is split by weight: 60 spare
    // over a total of 3 gives 20 per unit.
    if (totalFlexible_[axis] == 0)
      pos = GetStartOffset(axis, totalPreferred_[axis] - pad);
    else
      itemFlexibleMultiplier = surplus / totalFlexible_[axis];
  }
  float minMaxLerp = 0;
  // Between the two totals each child grows by the same fraction: totals 100 and 200 with size 150
  // give 0.5, so a child of 20 to 60 gets 40. Equal totals are skipped to avoid dividing by zero.
  if (totalMin_[axis] != totalPreferred_[axis])
    minMaxLerp = std::clamp((size - totalMin_[axis]) / (totalPreferred_[axis] - totalMin_[axis]),
                            0.0f, 1.0f);
  for (RectTransform* child : children) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp + flexible * itemFlexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The child keeps its size and is aligned within its slot: 50 wide in a slot of 90, centred,
      // moves by 20.
      float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignmentOnAxis;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine
