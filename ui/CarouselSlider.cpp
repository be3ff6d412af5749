/*
 * Switches every item and button off and then the pair at itemIndex on, so the result does not
 * depend on what was showing before.
 */
#include "ui/CarouselSlider.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/BtnShowItem.h"

namespace scooter {

void CarouselSlider::Fields(engine::FieldVisitor& v) {
  v("btnPanel", btnPanel);
  v("itemsPanel", itemsPanel);
  v("curActiveItem", curActiveItem);
}

void CarouselSlider::ShowItem(int itemIndex) {
  curActiveItem = itemIndex;
  if (itemsPanel)
    for (auto& item : itemsPanel->children()) item->SetActive(false);
  if (btnPanel)
    for (auto& b : btnPanel->children())
      if (auto* button = b->GetComponent<BtnShowItem>()) button->SetActive(false);
  // Either panel may be unset, and a button child without a BtnShowItem is passed over; the other
  // half still switches.
  if (engine::Node* item = itemsPanel ? itemsPanel->GetChild(itemIndex) : nullptr)
    item->SetActive(true);
  if (engine::Node* b = btnPanel ? btnPanel->GetChild(itemIndex) : nullptr)
    if (auto* button = b->GetComponent<BtnShowItem>()) button->SetActive(true);
}

}  // namespace scooter
