/*
 * Gives the tapped option chip the highlighted look and its siblings the plain one. It touches
 * colours only and stores no chosen state.
 */
#include "ui/BtnChangeProductOption.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace scooter {

void BtnChangeProductOption::Fields(engine::FieldVisitor& v) {
  v("highlightColor", highlightColor);
  v("activeTextColor", activeTextColor);
  v("inactiveTextColor", inactiveTextColor);
  v("inactiveImageColor", inactiveImageColor);
}

void BtnChangeProductOption::OnClick() {
  if (engine::Node* parent = node()->parent())
    for (auto& sibling : parent->children())
      if (auto* chip = sibling->GetComponent<BtnChangeProductOption>()) chip->SetActive(false);
  // Must follow the loop, which also resets this chip.
  SetActive(true);
}

void BtnChangeProductOption::SetActive(bool active) {
  // The label has to be the chip's first child; if that child has no Text, only the image changes
  // colour.
  if (engine::Node* label = node()->GetChild(0))
    if (auto* text = label->GetComponent<engine::Text>())
      text->color = active ? activeTextColor : inactiveTextColor;
  if (auto* image = GetComponent<engine::Image>())
    image->color = active ? highlightColor : inactiveImageColor;
}

}  // namespace scooter
