/*
 * Turns the chosen option's index into a language by its position in localizationData->locales,
 * stores it and raises the channel. Start preselects the user's preferred language when the table
 * has it.
 */
#include "ui/LanguageDropdown.h"

#include <algorithm>

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Dropdown.h"
#include "ui/GameEvent.h"
#include "ui/LanguageVariable.h"
#include "ui/LocalizationData.h"
#include "ui/UIManager.h"

namespace scooter {

void LanguageDropdown::Fields(engine::FieldVisitor& v) {
  v("localizationData", localizationData);
  v("languageVariable", languageVariable);
  v("languageChanged", languageChanged);
}

void LanguageDropdown::Start() {
  auto* dropdown = GetComponent<engine::Dropdown>();
  if (!dropdown) return;
  engine::Ptr<LanguageDropdown> self(this);
  // Added before the checks below, so picking works even when there is no UIManager to preselect
  // from.
  dropdown->onValueChanged.AddListener([self](int option) {
    if (self) self->OnValueChanged(option);
  });
  UIManager* ui = UIManager::Instance();
  if (!ui || !localizationData) return;
  localizationData->EnsureLoaded();
  const auto& locales = localizationData->locales;
  auto at = std::find(locales.begin(), locales.end(), ui->UserSettings().preferredLanguage);
  // Set without notifying, since showing the current language must not raise a language change.
  if (at != locales.end()) dropdown->SetValueWithoutNotify(static_cast<int>(at - locales.begin()));
}

void LanguageDropdown::OnValueChanged(int option) {
  if (!localizationData || option < 0 ||
      option >= static_cast<int>(localizationData->locales.size()))
    return;
  // Stored before the raise, so that listeners read the new language.
  if (languageVariable) languageVariable->SetValue(localizationData->locales[option]);
  if (languageChanged) languageChanged->Raise();
}

}  // namespace scooter
