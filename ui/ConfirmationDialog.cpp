#include "ui/ConfirmationDialog.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void ConfirmationDialog::Fields(engine::FieldVisitor& v) {
  v("hideAfterSelection", hideAfterSelection);
}

void ConfirmationDialog::Show() { node()->SetActive(true); }

void ConfirmationDialog::OnOk() { Answer(onOkPressed); }
void ConfirmationDialog::OnAlt() { Answer(onAlternativePressed); }

void ConfirmationDialog::Answer(const std::function<void()>& action) {
  // A copy: the action may set the dialog's actions anew.
  if (auto run = action) run();
  if (hideAfterSelection) node()->SetActive(false);
}

}  // namespace scooter
