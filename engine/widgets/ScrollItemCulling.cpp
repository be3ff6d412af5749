#include "engine/widgets/ScrollItemCulling.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/ComponentCast.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"

namespace engine {

void ScrollItemCulling::Fields(FieldVisitor& v) {
  v("partName", partName);
  v("margin", margin);
}

void ScrollItemCulling::Cull() {
  auto* scroll = GetComponent<ScrollRect>();
  RectTransform* content = scroll ? scroll->content.get() : nullptr;
  RectTransform* view =
      scroll && scroll->viewport ? scroll->viewport.get() : GetComponent<RectTransform>();
  shown_ = 0;
  if (!content || !view) return;
  // New or filtered items have no place yet: lay the content out first, or they would all be
  // taken for visible (or hidden) for a frame.
  int items = 0;
  for (auto& item : content->node()->children()) items += item->activeSelf();
  if (items != laidOutItems_) {
    LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    laidOutItems_ = items;
  }
  // The viewport in the content's own space; every item is compared with it there.
  const UIRect viewRect = view->rect();
  const Matrix4 toContent =
      content->node()->worldToLocalMatrix() * view->node()->localToWorldMatrix();
  Vector2 lo(toContent * Vector4(viewRect.x, viewRect.y, 0, 1));
  Vector2 hi(toContent * Vector4(viewRect.xMax(), viewRect.yMax(), 0, 1));
  const UIRect visible =
      UIRect::MinMax(glm::min(lo, hi) - Vector2(margin), glm::max(lo, hi) + Vector2(margin));
  for (auto& item : content->node()->children()) {
    if (!item->activeSelf()) continue;
    Node* part = item->FindChild(partName);
    auto* rect = FindComponent<RectTransform>(item.get());
    if (!part || !rect) continue;
    const UIRect r = rect->rect();
    const Vector2 at(item->localPosition());
    const bool near = UIRect(r.x + at.x, r.y + at.y, r.width, r.height).Overlaps(visible);
    part->SetActive(near);
    shown_ += near;
  }
}

}  // namespace engine
