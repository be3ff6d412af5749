/*
 * Switches between category tabs and asks for fresh compatibility data when a tab is opened.
 * Onclick closes the tabs under the same parent, checks the stale flag that ProductsManager keeps
 * for the category, and opens this tab last. SetActive does the visible work for both directions:
 * colours, triangle and panel.
 */
#include "ui/BtnShowCategory.h"

#include "assembly/ProductsManager.h"
#include "catalogue/Category.h"
#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "ui/TMPLocalizer.h"
#include "ui/UIManager.h"

namespace scooter {

void BtnShowCategory::Fields(engine::FieldVisitor& v) {
  v("isActive", isActive);
  v("catPanel", catPanel);
  v("categoryName", categoryName);
  v("categoryImage", categoryImage);
  v("activeTriangle", activeTriangle);
  v("activeImageColor", activeImageColor);
  v("activeNameColor", activeNameColor);
  v("inactiveImageColor", inactiveImageColor);
  v("inactiveNameColor", inactiveNameColor);
}

// Brings the widgets in line with the isActive that the layout gave.
void BtnShowCategory::Start() { SetActive(isActive); }

void BtnShowCategory::Onclick() {
  // The parent's children include this tab, so it is closed here as well and must be opened after
  // the loop.
  if (engine::Node* parent = node()->parent())
    for (auto& sibling : parent->children())
      if (auto* tab = sibling->GetComponent<BtnShowCategory>()) tab->SetActive(false);
  ProductsManager* selection = ProductsManager::Instance();
  if (category && selection) {
    auto& stale = selection->CompatibilityUpdateNeeded();
    // A category that is absent from the map counts as fresh, just like one stored as false;
    // looking it up with find adds no entry.
    if (auto it = stale.find(category->id); it != stale.end() && it->second) {
      if (auto* ui = UIManager::Instance())
        ui->SetCompatibilityUpdateVisibility(true, category->id);
      if (auto* api = ServerAPI::Instance()) api->UpdateProductsCompatibility2(category->id);
    }
  }
  SetActive(true);
}

void BtnShowCategory::SetActive(bool active) {
  isActive = active;
  if (categoryImage) categoryImage->color = active ? activeImageColor : inactiveImageColor;
  if (categoryName) categoryName->color = active ? activeNameColor : inactiveNameColor;
  if (activeTriangle) activeTriangle->SetActive(active);
  if (!catPanel) return;
  catPanel->SetActive(active);
  // Only a closing panel with a "Panel_Options" child goes on: its options toggle is switched off,
  // so the toggle is not still on when the tab is opened again.
  if (active || !catPanel->FindChild("Panel_Options")) return;
  if (engine::Node* t = catPanel->Find("Panel_FiltersAndOptions/Btn_ShowOptions"))
    if (auto* toggle = t->GetComponent<engine::Toggle>()) toggle->SetIsOn(false);
}

void BtnShowCategory::SetName(const std::string& t) {
  // In the shopper's language when the table knows the category's word.
  TMPLocalizer::SetKey(categoryName.get(), "cat_" + TMPLocalizer::WordKey(t), t);
}

}  // namespace scooter
