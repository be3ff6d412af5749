/*
 * Gives a weight caption its text and its point in the scene, then keeps the widget over that
 * point on the screen. SetTarget picks the point by part category, shows the node and places it;
 * afterwards LateUpdate repeats the projection, so the caption follows camera moves. The point
 * itself is stored, so a part that moves needs another SetTarget call.
 */
#include "view/Part3DPointer.h"

#include "catalogue/Product.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/text/NumberFormat.h"
#include "engine/widgets/RectTransform.h"

namespace scooter {

using engine::NumberFormat;

void Part3DPointer::Fields(engine::FieldVisitor& v) {
  v("captionText", captionText);
  v("partCategory", partCategory);
  v("centerByBounds", centerByBounds);
}

std::string Part3DPointer::Caption(float weight) {
  // Pounds come from the unrounded weight: 1.5 * 2.20462 = 3.30693, shown as 3.31.
  float pounds = weight * 2.20462f;
  return NumberFormat::ZeroPointZeroHash(weight) + " kg (" +
         NumberFormat::ZeroPointZeroHash(pounds) + " lbs)";
}

namespace {
// The first mesh under `t`, `t` itself included, depth first.
engine::MeshFilter* FirstMesh(engine::Node& t) {
  // A filter without a mesh does not end the search; its children are still looked at.
  if (auto* mf = t.GetComponent<engine::MeshFilter>(); mf && mf->mesh) return mf;
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* mf = FirstMesh(*t.GetChild(i))) return mf;
  return nullptr;
}
}  // namespace

void Part3DPointer::SetTarget(const Product& p, engine::Node* t) {
  tr = t;
  // The text is updated even when the target is null; the point and the node's active state then
  // stay as they were.
  if (captionText) captionText->SetText(Caption(p.weight));
  if (!t) return;
  if (partCategory == CategoryEnum::BAR) {
    engine::Node* mid = t->FindChild("_MidGripPoint");
    if (!mid) return;
    // Halfway along the bar's stem, from its origin to the middle of the grips.
    worldPoint_ = t->position() + 0.5f * (mid->position() - t->position());
  } else if (centerByBounds) {
    engine::MeshFilter* mf = FirstMesh(*t);
    if (mf) bo = mf->mesh->bounds();
    worldPoint_ = bo.center + t->position();
  } else {
    worldPoint_ = t->position();
  }
  node()->SetActive(true);
  // Placed at once, so the caption does not first appear at its previous spot.
  UpdateScreenPosition();
}

void Part3DPointer::UpdateScreenPosition() {
  engine::Camera* camera = engine::Camera::main();
  auto* rt = GetComponent<engine::RectTransform>();
  engine::RectTransform* parent = rt ? rt->parentRectTransform() : nullptr;
  if (!camera || !parent) return;
  engine::Vector3 screen = camera->WorldToScreenPoint(worldPoint_);
  // Anchored at the parent's bottom-left corner: the point in the parent's units from there.
  engine::Vector2 local = parent->ScreenToLocal(engine::Vector2(screen.x, screen.y));
  engine::UIRect r = parent->rect();
  // The rectangle's x and y are its bottom-left corner. With a corner at (-540, -960), local (0,
  // 0) becomes (540, 960).
  rt->SetAnchoredPosition(local - engine::Vector2(r.x, r.y));
}

}  // namespace scooter
