/*
 * Keeps the drop-down list and the currency in the user settings in step: opening the window
 * selects the stored code, and confirming sends the selected option's text back to UIManager. Each
 * path finds the drop-down itself, so none relies on Start having run.
 */
#include "ui/CurrencyModalWindow.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Dropdown.h"
#include "ui/UIManager.h"

namespace scooter {

void CurrencyModalWindow::Fields(engine::FieldVisitor& v) { v("dropdown", dropdown); }

void CurrencyModalWindow::FindDropdown() {
  if (!dropdown) dropdown = node()->GetComponentInChildren<engine::Dropdown>(true);
}

void CurrencyModalWindow::Start() {
  FindDropdown();
  UpdateCurrencyVisual();
}

void CurrencyModalWindow::UpdateCurrencyVisual() {
  FindDropdown();
  UIManager* ui = UIManager::Instance();
  if (!dropdown || !ui || !ui->UserSettings().currencySubmited) return;
  const std::string& code = ui->UserSettings().currencyCode;
  for (size_t i = 0; i < dropdown->options.size(); ++i)
    if (dropdown->options[i].text == code) {
      // Set without notifying, as this only mirrors the setting and is not a choice by the
      // shopper.
      dropdown->SetValueWithoutNotify(static_cast<int>(i));
      return;
    }
}

void CurrencyModalWindow::SetCurrency() {
  FindDropdown();
  UIManager* ui = UIManager::Instance();
  if (!dropdown || !ui) return;
  const int i = dropdown->value();
  // With an empty list even an index of 0 is out of range.
  if (i < 0 || i >= static_cast<int>(dropdown->options.size())) return;
  ui->SetCurrenyCodeManually(dropdown->options[i].text);
}

}  // namespace scooter
