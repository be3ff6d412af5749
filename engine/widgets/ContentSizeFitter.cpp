/*
 * Sets the node's own size along one axis from what LayoutUtility measures. The horizontal and
 * vertical layout calls both end in Fit, each with its own mode.
 */
#include "engine/widgets/ContentSizeFitter.h"
#include "engine/widgets/ComponentCast.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/LayoutUtility.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void ContentSizeFitter::Fields(FieldVisitor& v) {
  v("horizontalFit", horizontalFit);
  v("verticalFit", verticalFit);
}

void ContentSizeFitter::Fit(int axis) {
  FitMode mode = axis == 0 ? horizontalFit : verticalFit;
  auto* rt = FindComponent<RectTransform>(node());
  // Unconstrained leaves the size on this axis as it was set elsewhere.
  if (mode == FitMode::Unconstrained || !rt) return;
  float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                        : LayoutUtility::GetPreferredSize(*rt, axis);
  rt->SetSizeWithCurrentAnchors(
      axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace engine
