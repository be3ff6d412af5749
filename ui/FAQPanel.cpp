#include "ui/FAQPanel.h"

#include "engine/core/Scene.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/widgets/LayoutRebuilder.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/FAQItem.h"

namespace scooter {

void FAQPanel::Fields(engine::FieldVisitor& v) {
  v("itemsParent", itemsParent);
  v("itemTemplate", itemTemplate);
  v("questions", questions);
}

void FAQPanel::ClearList() {
  if (!itemsParent) return;
  for (int i = itemsParent->childCount() - 1; i >= 0; --i)
    engine::DestroyImmediate(itemsParent->GetChild(i));
}

void FAQPanel::GenerateList() {
  ClearList();
  if (!itemsParent || !itemTemplate) return;
  auto* group = itemsParent->GetComponent<engine::ToggleGroup>();
  for (const FAQuestion& q : questions) {
    engine::Node* item = engine::Instantiate(*itemTemplate, itemsParent.get());
    item->SetActive(true);
    item->SetLocalScale(engine::Vector3(1, 1, 1));
    if (auto* faq = item->GetComponent<FAQItem>()) faq->SetTexts(q.title, q.answer);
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
