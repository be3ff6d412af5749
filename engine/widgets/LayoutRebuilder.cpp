#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/ComponentCast.h"

#include <utility>
#include <vector>

#include "engine/core/Node.h"
#include "engine/widgets/LayoutController.h"
#include "engine/widgets/LayoutSource.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

namespace {

template <class F>
void PreOrder(Node* n, F&& f) {
  if (!n->activeSelf()) return;
  f(n);
  for (auto& c : n->children()) PreOrder(c.get(), f);
}

// The shown subtree read once: a pass over flat lists costs a fraction of walking the tree
// and asking every component for its interfaces five times over. Enabled flags are read when
// each call is made, as a walk would.
struct LayoutLists {
  std::vector<std::pair<Component*, LayoutSource*>> sources;          // children before parents
  std::vector<std::pair<Component*, LayoutController*>> controllers;  // parents first
  std::vector<RectTransform*> rects;                                  // parents first

  void Gather(Node* n) {
    if (!n->activeSelf()) return;
    int count = n->componentCount();
    RectTransform* rect = nullptr;
    size_t others = controllers.size();
    for (int i = 0; i < count; ++i) {
      Component* c = n->GetComponentAt(i);
      if (!rect) rect = ComponentCast<RectTransform>(c);
      // A node's own size first (size fitters), then its children's (layout groups).
      if (auto* l = ComponentCast<LayoutController>(c)) {
        if (l->controlsSelf())
          controllers.insert(controllers.begin() + static_cast<std::ptrdiff_t>(others++), {c, l});
        else
          controllers.emplace_back(c, l);
      }
    }
    if (rect) rects.push_back(rect);
    for (auto& child : n->children()) Gather(child.get());
    for (int i = 0; i < count; ++i) {
      Component* c = n->GetComponentAt(i);
      if (auto* s = ComponentCast<LayoutSource>(c)) sources.emplace_back(c, s);
    }
  }
};

}  // namespace

void LayoutRebuilder::Rebuild(Node* root) {
  if (!root) return;
  RectTransform::Invalidate();  // nodes may have moved between parents since the last pass
  LayoutLists lists;
  lists.Gather(root);
  for (auto& [c, s] : lists.sources)
    if (c->enabled()) s->CalculateLayoutInputHorizontal();
  for (auto& [c, l] : lists.controllers)
    if (c->enabled()) l->SetLayoutHorizontal();
  for (auto& [c, s] : lists.sources)
    if (c->enabled()) s->CalculateLayoutInputVertical();
  for (auto& [c, l] : lists.controllers)
    if (c->enabled()) l->SetLayoutVertical();
  for (RectTransform* rt : lists.rects) rt->UpdateLocalPosition();
}

void LayoutRebuilder::UpdatePositions(Node* root) {
  PreOrder(root, [](Node* n) {
    if (auto* rt = FindComponent<RectTransform>(n)) rt->UpdateLocalPosition();
  });
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
  if (root) Rebuild(root->node());
}

}  // namespace engine
