/*
 * Asks the builder whether the current build is complete and opens one of two panels accordingly.
 */
#include "ui/BtnAddToCart.h"

#include "assembly/ScooterBuilder.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnAddToCart::Fields(engine::FieldVisitor& v) {
  v("panel_AddToCartSave", panel_AddToCartSave);
  v("incompleteMsg", incompleteMsg);
}

void BtnAddToCart::OnClick() {
  ScooterBuilder* builder = ScooterBuilder::Instance();
  // Without a builder the build counts as incomplete, so incompleteMsg opens.
  const bool complete = builder && builder->CheckIfCurBuildCompleted();
  engine::Ptr<engine::Node> panel = complete ? panel_AddToCartSave : incompleteMsg;
  if (panel) panel->SetActive(true);
}

}  // namespace scooter
