#include "ui/BtnChangeProduct.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Text.h"

namespace scooter {

void BtnChangeProduct::Fields(engine::FieldVisitor& v) {
  v("isActive", isActive);
  v("isDisabled", isDisabled);
  v("resetProduct", resetProduct);
  v("catId", catId);
  v("nameTMP", nameTMP);
  v("priceTMP", priceTMP);
  v("disabledTMP", disabledTMP);
}

void BtnChangeProduct::Start() {
  if (isActive) SetActive(true);
  allButtons.push_back(this);
}

void BtnChangeProduct::OnDestroy() { std::erase(allButtons, this); }

void BtnChangeProduct::SetActive(bool active) {
  if (engine::Node* highlight = node()->FindChild("Img_Active")) highlight->SetActive(active);
  isActive = active;
}

void BtnChangeProduct::ResetButton() {
  if (priceTMP && !resetProduct) priceTMP->node()->SetActive(true);
  if (disabledTMP) disabledTMP->node()->SetActive(false);
}

}  // namespace scooter
