/*
 * Links a dot to a carousel item by position, so the dots must stand in the same order as the
 * slider's items.
 */
#include "ui/BtnShowItem.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"
#include "ui/CarouselSlider.h"

namespace scooter {

void BtnShowItem::Fields(engine::FieldVisitor& v) {
  v("slider", slider);
  v("normalColor", normalColor);
  v("activeColor", activeColor);
}

void BtnShowItem::OnClick() {
  if (slider) slider->ShowItem(node()->GetSiblingIndex());
}

void BtnShowItem::SetActive(bool active) {
  // The colour goes on the Graphic of child 0, not on the dot's own node; without one, the dot
  // keeps its look.
  if (engine::Node* child = node()->GetChild(0))
    if (auto* image = child->GetComponent<engine::Graphic>())
      image->color = active ? activeColor : normalColor;
}

}  // namespace scooter
