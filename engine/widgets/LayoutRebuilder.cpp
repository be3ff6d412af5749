#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/ComponentCast.h"

#include "engine/core/Node.h"
#include "engine/widgets/LayoutController.h"
#include "engine/widgets/LayoutSource.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

namespace {

template <class F>
void PostOrder(Node* n, F&& f) {
  if (!n->activeSelf()) return;
  for (auto& c : n->children()) PostOrder(c.get(), f);
  f(n);
}

template <class F>
void PreOrder(Node* n, F&& f) {
  if (!n->activeSelf()) return;
  f(n);
  for (auto& c : n->children()) PreOrder(c.get(), f);
}

template <class T, class F>
void EachEnabled(Node* n, F&& f) {
  for (int i = 0; i < n->componentCount(); ++i) {
    Component* c = n->GetComponentAt(i);
    if (auto* t = ComponentCast<T>(c); t && c->enabled()) f(*t);
  }
}

void SetLayout(Node* n, int axis) {
  // The node's own size first, then its children's.
  EachEnabled<LayoutController>(n, [&](LayoutController& c) {
    if (c.controlsSelf()) axis == 0 ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
  });
  EachEnabled<LayoutController>(n, [&](LayoutController& c) {
    if (!c.controlsSelf()) axis == 0 ? c.SetLayoutHorizontal() : c.SetLayoutVertical();
  });
}

}  // namespace

void LayoutRebuilder::Rebuild(Node* root) {
  if (!root) return;
  RectTransform::Invalidate();  // nodes may have moved between parents since the last pass
  PostOrder(root, [](Node* n) {
    EachEnabled<LayoutSource>(n, [](LayoutSource& s) { s.CalculateLayoutInputHorizontal(); });
  });
  PreOrder(root, [](Node* n) { SetLayout(n, 0); });
  PostOrder(root, [](Node* n) {
    EachEnabled<LayoutSource>(n, [](LayoutSource& s) { s.CalculateLayoutInputVertical(); });
  });
  PreOrder(root, [](Node* n) { SetLayout(n, 1); });
  UpdatePositions(root);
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
