/*
 * Builds the list of questions from a template and builds it again when the language changes.
 * Start makes the first list; while enabled, the panel listens to UIManager for language changes,
 * and each later enable regenerates to catch a change it missed. Everything under itemsParent is
 * destroyed each time, so itemTemplate must be kept elsewhere.
 */
#include "ui/FAQPanel.h"

#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/FAQItem.h"
#include "ui/TMPLocalizer.h"
#include "ui/UIManager.h"

namespace scooter {

void FAQPanel::Fields(engine::FieldVisitor& v) {
  v("itemsParent", itemsParent);
  v("itemTemplate", itemTemplate);
  v("questions", questions);
}

void FAQPanel::ClearList() {
  if (!itemsParent) return;
  // Backwards, because each destroyed child leaves the list at once and would shift the indexes of
  // those after it.
  for (int i = itemsParent->childCount() - 1; i >= 0; --i)
    engine::DestroyImmediate(itemsParent->GetChild(i));
}

namespace {
// A question the table does not know is shown as the layout wrote it.
std::string Text(const std::string& key) {
  std::string text = TMPLocalizer::Translate(key);
  return text.empty() ? key : text;
}
}  // namespace

void FAQPanel::OnEnable() {
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  // The listener checks this pointer before it uses the panel.
  engine::Ptr<FAQPanel> self(this);
  listener_ = ui->AddLanguageListener([self](LanguageCode) {
    if (self) self->GenerateList();
  });
  // The language may have changed while the page was closed.
  if (started_) GenerateList();
}

void FAQPanel::OnDisable() {
  if (UIManager* ui = UIManager::Instance(); ui && listener_) ui->RemoveLanguageListener(listener_);
  listener_ = 0;
}

void FAQPanel::GenerateList() {
  started_ = true;
  ClearList();
  if (!itemsParent || !itemTemplate) return;
  auto* group = itemsParent->GetComponent<engine::ToggleGroup>();
  for (const FAQuestion& q : questions) {
    engine::Node* item = engine::Instantiate(*itemTemplate, itemsParent.get());
    item->SetActive(true);
    item->SetLocalScale(engine::Vector3(1, 1, 1));
    if (auto* faq = item->GetComponent<FAQItem>()) faq->SetTexts(Text(q.title), Text(q.answer));
    // Without a group on itemsParent the toggles stay independent, and several answers can be open
    // together.
    if (auto* toggle = item->GetComponent<engine::Toggle>(); toggle && group)
      toggle->SetGroup(group);
  }
  RebuildLayout();
}

void FAQPanel::RebuildLayout() {
  if (auto* rt = GetComponent<engine::RectTransform>())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
}

}  // namespace scooter
