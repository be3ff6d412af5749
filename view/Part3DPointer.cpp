#include "view/Part3DPointer.h"

#include "catalogue/Product.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/text/NumberFormat.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"

namespace scooter {

using engine::NumberFormat;

void Part3DPointer::Fields(engine::FieldVisitor& v) {
  v("captionText", captionText);
  v("partCategory", partCategory);
  v("centerByBounds", centerByBounds);
}

std::string Part3DPointer::Caption(float weight) {
  float pounds = weight * 2.20462f;
  return NumberFormat::ZeroPointZeroHash(weight) + " kg (" +
         NumberFormat::ZeroPointZeroHash(pounds) + " lbs)";
}

namespace {
// The first mesh under `t`, `t` itself included, depth first.
engine::MeshFilter* FirstMesh(engine::Node& t) {
  if (auto* mf = t.GetComponent<engine::MeshFilter>(); mf && mf->mesh) return mf;
  for (int i = 0; i < t.childCount(); ++i)
    if (auto* mf = FirstMesh(*t.GetChild(i))) return mf;
  return nullptr;
}
}  // namespace

void Part3DPointer::SetTarget(const Product& p, engine::Node* t) {
  tr = t;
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
  LateUpdate();
}

void Part3DPointer::LateUpdate() {
  engine::Camera* camera = engine::Camera::main();
  auto* rt = GetComponent<engine::RectTransform>();
  if (!camera || !rt) return;
  engine::Vector3 screen = camera->WorldToScreenPoint(worldPoint_);
  engine::Canvas* canvas = node()->GetComponentInParent<engine::Canvas>();
  float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1.0f;
  if (scale <= 0) scale = 1;
  // Anchored at the bottom-left corner of a full-screen parent: canvas units from there.
  rt->SetAnchoredPosition(engine::Vector2(screen.x, screen.y) / scale);
}

}  // namespace scooter
