/*
 * Toggles the price panel by its own active state, so the next tap is right even if other code
 * moved it; the arrow image is optional.
 */
#include "ui/BtnShowPrices.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnShowPrices::Fields(engine::FieldVisitor& v) {
  v("pricesPanel", pricesPanel);
  v("imageToRotate", imageToRotate);
}

void BtnShowPrices::OnClick() {
  if (!pricesPanel) return;
  const bool shown = !pricesPanel->activeSelf();
  pricesPanel->SetActive(shown);
  if (imageToRotate) imageToRotate->SetLocalEulerAngles({0, 0, shown ? 270.0f : 90.0f});
}

}  // namespace scooter
