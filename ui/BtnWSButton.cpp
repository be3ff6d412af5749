#include "ui/BtnWSButton.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnWSButton::Fields(engine::FieldVisitor& v) {
  v("catPanel", catPanel);
  v("isActive", isActive);
}

void BtnWSButton::OnClick() {
  // The row is the grandparent: each button sits in a holder of its own.
  engine::Node* parent = node()->parent();
  engine::Node* row = parent ? parent->parent() : nullptr;
  if (row)
    for (BtnWSButton* other : row->GetComponentsInChildren<BtnWSButton>(true))
      other->SetActive(false);
  SetActive(true);
}

void BtnWSButton::SetActive(bool active) {
  if (catPanel) catPanel->SetActive(active);
  isActive = active;
}

}  // namespace scooter
