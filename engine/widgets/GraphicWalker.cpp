/*
 * Flattens canvas node trees into a draw-ordered list of enabled graphics. Walk goes depth first,
 * passing the world matrix and clip rectangle down by value, so a mask in one branch cannot affect
 * its siblings. Entries are appended; the list is not cleared here.
 */
#include "engine/widgets/GraphicWalker.h"
#include "engine/widgets/ComponentCast.h"

#include "engine/core/Node.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

namespace {

// The axis-aligned box around the transformed corners: a 10 by 10 square turned 45 degrees gives
// about 14.1 by 14.1.
UIRect WorldBounds(const UIRect& r, const Matrix4& m) {
  Vector2 pts[4] = {Vector2(m * Vector4(r.x, r.y, 0, 1)), Vector2(m * Vector4(r.x, r.yMax(), 0, 1)),
                    Vector2(m * Vector4(r.xMax(), r.yMax(), 0, 1)),
                    Vector2(m * Vector4(r.xMax(), r.y, 0, 1))};
  Vector2 lo = pts[0], hi = pts[0];
  for (auto& p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return UIRect::MinMax(lo, hi);
}

void Walk(Node* n, const Matrix4& m, bool clipped, UIRect clip, std::vector<GraphicEntry>& out) {
  RectMask2D* mask = nullptr;
  for (int i = 0; i < n->componentCount(); ++i) {
    Component* c = n->GetComponentAt(i);
    if (!c->enabled()) continue;
    if (auto* g = ComponentCast<Graphic>(c)) out.push_back({g, m, clipped, clip});
    if (auto* k = ComponentCast<RectMask2D>(c)) mask = k;
  }
  // Applied after the node's own graphics were recorded, so a mask clips only descendants.
  if (mask) {
    if (auto* rt = FindComponent<RectTransform>(n)) {
      UIRect r = WorldBounds(rt->rect(), m);
      // The outermost mask has no earlier clip to intersect with.
      clip = clipped ? clip.Intersect(r) : r;
      clipped = true;
    }
  }
  for (auto& child : n->children()) {
    if (!child->activeSelf()) continue;
    Matrix4 cm = m * math::TRS(child->localPosition(), child->localRotation(), child->localScale());
    Walk(child.get(), cm, clipped, clip, out);
  }
}

}  // namespace

void GraphicWalker::CollectCanvas(Canvas& canvas, std::vector<GraphicEntry>& out) {
  Node* n = canvas.node();
  // Walk checks activeSelf on children only, so the canvas node and its ancestors are checked
  // here.
  if (!n->activeInHierarchy()) return;
  Walk(n, n->localToWorldMatrix(), false, UIRect(), out);
}

void GraphicWalker::Collect(std::vector<GraphicEntry>& out, bool behindScene) {
  for (Canvas* c : Canvas::RootCanvases())
    if (c->behindScene == behindScene) CollectCanvas(*c, out);
}

}  // namespace engine
