/*
 * Keeps a tab's flag, panel and colours in step through SetActive, which Start and Activate use,
 * while tapping an open tab goes through Deactivate.
 */
#include "ui/ActiveTab.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"

namespace scooter {

void ActiveTab::Fields(engine::FieldVisitor& v) {
  v("catPanel", catPanel);
  v("normalColor", normalColor);
  v("activeColor", activeColor);
  v("activeTextColor", activeTextColor);
  v("isActive", isActive);
  v("text", text);
  v("image", image);
}

void ActiveTab::Start() { SetActive(isActive); }

void ActiveTab::Onclick() {
  if (isActive)
    Deactivate();
  else
    Activate();
}

// Closes the sibling tabs before opening this one; without a parent it just opens.
void ActiveTab::Activate() {
  if (engine::Node* parent = node()->parent())
    for (auto& sibling : parent->children())
      if (auto* tab = sibling->GetComponent<ActiveTab>(); tab && tab != this) tab->SetActive(false);
  SetActive(true);
}

// Closes the panel but leaves text and image colours untouched, unlike SetActive(false).
void ActiveTab::Deactivate() {
  if (!isActive) return;
  isActive = false;
  if (catPanel) catPanel->SetActive(false);
}

void ActiveTab::SetActive(bool active) {
  isActive = active;
  if (catPanel) catPanel->SetActive(active);
  // The closed state uses normalColor for both text and image.
  if (text) text->color = active ? activeTextColor : normalColor;
  if (image) image->color = active ? activeColor : normalColor;
}

}  // namespace scooter
