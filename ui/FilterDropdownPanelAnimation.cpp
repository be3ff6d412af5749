/*
 * Slides the top edge of a panel by changing its offsetMax a little each frame. Expand and
 * Collapse only set the direction and reset the counters; Update then calls Animate until
 * animationNeeded goes off. Collapse travels the distance that the last Expand measured, so the
 * two work as a pair.
 */
#include "ui/FilterDropdownPanelAnimation.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ToggleGroup.h"

namespace scooter {

using engine::RectTransform;
using engine::Vector2;

void FilterDropdownPanelAnimation::Fields(engine::FieldVisitor& v) {
  v("currentRect", currentRect);
  v("animationDuration", animationDuration);
  v("toggleGroup", toggleGroup);
}

void FilterDropdownPanelAnimation::Update() {
  if (animationNeeded) Animate(engine::Time::deltaTime());
}

void FilterDropdownPanelAnimation::Expand() {
  animationNeeded = true;
  distanceCovered = 0;
  animationDirection = 1;
  animationTime = 0;
  if (!currentRect) return;
  currentRect->SetAnchorMin({0, 0});
  currentRect->SetAnchorMax({1, 1});
  currentRect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, kPanelHeight);
  // With a parent 1300 high and the top 546 above its bottom, offsetMax.y is -754, so the distance
  // is -209 + 754 = 545.
  totalAnimDistance = kExpandedTop - currentRect->offsetMax().y;
}

void FilterDropdownPanelAnimation::Collapse() {
  distanceCovered = 0;
  animationNeeded = true;
  animationDirection = -1;
  animationTime = 0;
}

void FilterDropdownPanelAnimation::ResetMovementValues() {
  animationTime = 0;
  animationNeeded = true;
  distanceCovered = 0;
}

void FilterDropdownPanelAnimation::Animate(float dt) {
  if (!currentRect || dt <= 0) return;
  // The remaining distance spread over the remaining time.
  const float step =
      (totalAnimDistance - distanceCovered) / ((animationDuration - animationTime) / dt);
  Vector2 top = currentRect->offsetMax();
  top.y += step * animationDirection;
  currentRect->SetOffsetMax(top);
  distanceCovered += step;
  // Ends at the latest when the time is up, so a step that rounds to nothing cannot keep
  // the animation running for ever.
  if (totalAnimDistance - distanceCovered < step || animationTime + dt >= animationDuration) {
    // A frame longer than the time left overshoots: dt 0.5 against 0.3 gives 1.67 times the
    // distance. Both branches therefore set the exact end position.
    animationNeeded = false;
    if (animationDirection < 0) {
      currentRect->SetAnchorMin({0, 0});
      currentRect->SetAnchorMax({1, 0});
      currentRect->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, kPanelHeight);
    } else {
      top = currentRect->offsetMax();
      top.y = kExpandedTop;
      currentRect->SetOffsetMax(top);
    }
  }
  animationTime += dt;
}

void FilterDropdownPanelAnimation::OnToggleValueChange() {
  // May still find no enabled group, which then counts as no toggle on.
  if (!toggleGroup) OnCategoryChanged();
  const bool anyOn = toggleGroup && toggleGroup->AnyTogglesOn();
  // Comparing with the direction keeps a switch from one toggle to another from restarting the
  // animation.
  if (anyOn && animationDirection == -1)
    Expand();
  else if (!anyOn && animationDirection == 1)
    Collapse();
}

void FilterDropdownPanelAnimation::OnCategoryChanged() {
  toggleGroup = nullptr;
  for (auto* group : node()->GetComponentsInChildren<engine::ToggleGroup>(false))
    if (group->enabled()) {
      toggleGroup = group;
      break;
    }
  if (animationDirection == 1) Collapse();
}

}  // namespace scooter
