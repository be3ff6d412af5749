#include "ui/TMPLocalizer.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Text.h"
#include "ui/LocalizationData.h"
#include "ui/UIManager.h"

namespace scooter {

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
  UpdateText(ui->UserSettings().preferredLanguage);
}

void TMPLocalizer::OnDisable() {
  if (UIManager* ui = UIManager::Instance(); ui && listener_) ui->RemoveLanguageListener(listener_);
  listener_ = 0;
}

void TMPLocalizer::UpdateText(LanguageCode lang) {
  InitComponent();
  UIManager* ui = UIManager::Instance();
  if (!text || !ui || !ui->localizationData) return;
  text->SetText(ui->localizationData->GetText(lang, key));
}

}  // namespace scooter
