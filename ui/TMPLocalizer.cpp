/*
 * Keeps a text label in step with the chosen language by looking its key up in the table held by
 * UIManager and filling in numbered values. An enabled localizer is registered with UIManager, and
 * a change of language comes back to it through UpdateText. SetKey and SetPlainText switch a label
 * between translated and fixed text by enabling or disabling its localizer. Text written to a
 * localized label by another way is lost at the next change of language.
 */
#include "ui/TMPLocalizer.h"

#include <cctype>

#include "engine/core/Node.h"
#include "engine/core/Strings.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Text.h"
#include "ui/LocalizationData.h"
#include "ui/UIManager.h"

namespace scooter {

std::string TMPLocalizer::Format(std::string text, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    // The search goes on after the inserted value, so a value that contains its own mark is not
    // expanded again and the loop ends. With "$5" as the first value, "Now {0}" becomes "Now $5".
    for (size_t at = text.find(mark); at != std::string::npos;
         at = text.find(mark, at + args[i].size()))
      text.replace(at, mark.size(), args[i]);
  }
  return text;
}

void TMPLocalizer::Fields(engine::FieldVisitor& v) { v("key", key); }

void TMPLocalizer::InitComponent() {
  if (!text) text = GetComponent<engine::Text>();
}

void TMPLocalizer::OnEnable() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  engine::Ptr<TMPLocalizer> self(this);
  listener_ = ui->AddLanguageListener([self](LanguageCode l) {
    if (self) self->OnLanduageChanged(l);
  });
  // A change made while the label was disabled was not heard, so the text is fetched again on
  // enabling.
  UpdateText(ui->UserSettings().preferredLanguage);
}

void TMPLocalizer::OnDisable() {
  if (UIManager* ui = UIManager::Instance(); ui && listener_) ui->RemoveLanguageListener(listener_);
  // Zero means not registered; AddLanguageListener gives out ids from 1.
  listener_ = 0;
}

void TMPLocalizer::UpdateText(LanguageCode lang) {
  InitComponent();
  UIManager* ui = UIManager::Instance();
  if (!text || !ui || !ui->localizationData) return;
  // Without a table at all (content packaged without it) the layout's own words stay.
  ui->localizationData->EnsureLoaded();
  if (ui->localizationData->translations.empty()) return;
  text->SetText(Format(ui->localizationData->GetText(lang, key), args));
}

void TMPLocalizer::SetKey(engine::Text* label, const std::string& key, const std::string& english,
                          std::vector<std::string> args) {
  if (!label) return;
  if (Translate(key).empty()) {
    SetPlainText(label, english);
    return;
  }
  auto* localizer = label->node()->GetComponent<TMPLocalizer>();
  if (!localizer) localizer = label->node()->AddComponent<TMPLocalizer>();
  localizer->key = key;
  localizer->args = std::move(args);
  localizer->SetEnabled(true);
  // A localizer that was already enabled may get no new OnEnable, so the new key is applied
  // directly.
  if (UIManager* ui = UIManager::Instance())
    localizer->UpdateText(ui->UserSettings().preferredLanguage);
}

void TMPLocalizer::SetPlainText(engine::Text* label, const std::string& text) {
  if (!label) return;
  // Disabled, it neither relabels on a change of language nor when the label is shown.
  if (auto* localizer = label->node()->GetComponent<TMPLocalizer>()) localizer->SetEnabled(false);
  label->SetText(text);
}

std::string TMPLocalizer::WordKey(const std::string& english) {
  std::string key = engine::Strings::AsciiLower(english);
  // The cast is needed because isalnum is undefined for negative values, which the bytes of
  // non-ASCII text have where char is signed.
  for (char& c : key)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return key;
}

std::string TMPLocalizer::Translate(const std::string& key) {
  UIManager* ui = UIManager::Instance();
  if (!ui || !ui->localizationData) return {};
  return ui->localizationData->GetText(ui->UserSettings().preferredLanguage, key);
}

}  // namespace scooter
