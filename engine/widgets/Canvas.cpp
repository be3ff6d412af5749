/*
 * Keeps a list of enabled canvases and fits the root ones to the screen. ForceUpdateCanvases takes
 * the sorted roots and, for each, sets scale and rectangle before running layout over its tree,
 * since layout needs the final canvas size. Nested canvases are left out and keep their own scale
 * factor.
 */
#include "engine/widgets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
  v("referenceResolution", referenceResolution);
  v("matchWidthOrHeight", matchWidthOrHeight);
  v("sortingOrder", sortingOrder);
  v("behindScene", behindScene);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) node()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() { active_.push_back(this); }

void Canvas::OnDisable() { std::erase(active_, this); }

bool Canvas::isRootCanvas() const {
  for (Node* p = node()->parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

// Keeps overwriting the result while climbing, so the outermost canvas wins; with no canvas above,
// it returns itself.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Node* p = node()->parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return root;
}

void Canvas::UpdateScale() {
  if (!isRootCanvas()) return;
  float w = static_cast<float>(std::max(1, Input::screenWidth()));
  float h = static_cast<float>(std::max(1, Input::screenHeight()));
  float logW = std::log2(w / std::max(1.0f, referenceResolution.x));
  float logH = std::log2(h / std::max(1.0f, referenceResolution.y));
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms treats doubling and halving evenly. A 2160 x 1920 screen with a 1080 x
  // 1920 reference gives logs 1 and 0, so at 0.5 the factor is 2^0.5, about 1.41.
  scaleFactor_ = std::pow(2.0f, logW + (logH - logW) * m);
  auto* rt = GetComponent<RectTransform>();
  if (!rt) rt = node()->AddComponent<RectTransform>();
  rt->SetAnchorMin(Vector2(0, 0));
  rt->SetAnchorMax(Vector2(0, 0));
  rt->SetPivot(Vector2(0.5f, 0.5f));
  // Size in reference units: 540 pixels at scale 0.5 become 1080 units, which the node's scale
  // turns back into 540 pixels.
  rt->SetSizeDelta(Vector2(w, h) / scaleFactor_);
  rt->SetAnchoredPosition(Vector2(0, 0));
  // The pivot is the centre, so half the screen puts the lower left corner at world (0, 0).
  node()->SetLocalPosition(Vector3(w * 0.5f, h * 0.5f, 0));
  node()->SetLocalRotation(math::Identity());
  node()->SetLocalScale(Vector3(scaleFactor_, scaleFactor_, 1));
}

void Canvas::UpdateCanvas() {
  UpdateScale();
  LayoutRebuilder::Rebuild(node());
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  for (Canvas* c : active_)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Stable, so canvases of equal sorting order stay in the order they were enabled.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : RootCanvases()) c->UpdateCanvas();
}

}  // namespace engine
