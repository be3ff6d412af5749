/*
 * Forwards a tap to the linked category tab's own click handler, and does nothing when no tab is
 * linked.
 */
#include "ui/BtnAddProductFromCategory.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/BtnShowCategory.h"

namespace scooter {

void BtnAddProductFromCategory::Fields(engine::FieldVisitor& v) {
  v("btnShowCategory", btnShowCategory);
}

void BtnAddProductFromCategory::OnClick() {
  if (btnShowCategory) btnShowCategory->Onclick();
}

}  // namespace scooter
