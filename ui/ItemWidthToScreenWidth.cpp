#include "ui/ItemWidthToScreenWidth.h"

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

using engine::Input;

void ItemWidthToScreenWidth::Fields(engine::FieldVisitor& v) { v("canvas", canvas); }

void ItemWidthToScreenWidth::Start() {
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  scale = node()->lossyScale().x;
  float width = scale > 0 ? Input::screenWidth() / scale : rt->rect().width;
  rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
  // The rectangle places its node: the anchored position moves by what the local position
  // lacks, or the next layout change would put the item back.
  const float x = width * node()->GetSiblingIndex();
  engine::Vector2 anchored = rt->anchoredPosition();
  rt->SetAnchoredPosition({anchored.x + x - node()->localPosition().x, anchored.y});
  screenSize = engine::Vector2(Input::screenWidth(), Input::screenHeight());
}

void ItemWidthToScreenWidth::Update() {
  engine::Vector2 size(Input::screenWidth(), Input::screenHeight());
  if (size == screenSize) return;
  scale = node()->lossyScale().x;
  if (auto* rt = GetComponent<engine::RectTransform>(); rt && canvas)
    rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, canvas->rect().width);
  screenSize = size;
}

}  // namespace scooter
