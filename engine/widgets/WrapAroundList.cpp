/*
 * Init finds the ScrollRect on the same node, and Measure caches the content's active
 * RectTransform children, the scroll axis and the distance between items. LateUpdate then works
 * from that cache alone, moving items by whole row lengths. Children added, removed or toggled
 * later are not picked up until Measure runs again, through Init or OnScreenResize.
 */
#include "engine/widgets/WrapAroundList.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/ContentSizeFitter.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace engine {

void WrapAroundList::Fields(FieldVisitor& v) { v("initOnStart", initOnStart); }

void WrapAroundList::SetLayoutEnabled(bool enabled) {
  Node* content = scroll_ && scroll_->content ? scroll_->content->node() : nullptr;
  if (!content) return;
  for (auto* g : content->GetComponents<LayoutGroup>()) g->SetEnabled(enabled);
  for (auto* f : content->GetComponents<ContentSizeFitter>()) f->SetEnabled(enabled);
}

void WrapAroundList::Measure() {
  items_.clear();
  // Zeroed before the early return, so LateUpdate stays idle when there is nothing to measure.
  step_ = 0;
  if (!scroll_ || !scroll_->content) return;
  Node* content = scroll_->content->node();
  // Layout goes back on for one rebuild, so positions come from the layout and not from earlier
  // wrapping.
  SetLayoutEnabled(true);
  LayoutRebuilder::Rebuild(content);
  axis_ = scroll_->horizontal ? 0 : 1;
  for (auto& child : content->children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) items_.emplace_back(rt);
  // Items at 0 and 110 give a step of 110, gap included; the first pair stands for all the others.
  if (items_.size() >= 2)
    step_ = std::abs(items_[1]->anchoredPosition()[axis_] - items_[0]->anchoredPosition()[axis_]);
  else if (items_.size() == 1)
    step_ = items_[0]->rect().size()[axis_];
  // Left on, the layout group could put back the items that LateUpdate moves.
  SetLayoutEnabled(false);
}

void WrapAroundList::Init() {
  scroll_ = Ptr<ScrollRect>(GetComponent<ScrollRect>());
  if (!scroll_) return;
  scroll_->movementType = ScrollRect::MovementType::Unrestricted;
  Measure();
  initialised_ = true;
}

void WrapAroundList::OnScreenResize() {
  if (!initialised_) return;
  Measure();
}

void WrapAroundList::LateUpdate() {
  if (!initialised_ || !scroll_ || !scroll_->content || step_ <= 0 || items_.size() < 2) return;
  auto* view = scroll_->viewport ? scroll_->viewport.get() : GetComponent<RectTransform>();
  if (!view) return;
  float total = step_ * static_cast<float>(items_.size());
  Matrix4 toView = view->node()->worldToLocalMatrix();
  float viewCenter = view->rect().center()[axis_];
  // Item and view have different parents, so the centre goes through world space into the view's
  // own. With five items and a step of 100, total is 500: an item at offset 260 lands at -240,
  // while one at 250 stays.
  for (auto& item : items_) {
    if (!item) continue;
    Vector3 world = item->node()->localToWorldMatrix() * Vector4(item->rect().center(), 0, 1);
    float offset = Vector2(toView * Vector4(world, 1))[axis_] - viewCenter;
    Vector2 pos = item->anchoredPosition();
    if (offset > total * 0.5f)
      pos[axis_] -= total;
    else if (offset < -total * 0.5f)
      pos[axis_] += total;
    else
      continue;
    item->SetAnchoredPosition(pos);
  }
}

}  // namespace engine
