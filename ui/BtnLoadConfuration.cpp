/*
 * Loads a build when its list entry is chosen, and keeps the prices of the started entries up to
 * date. A click goes to LoadConfiguration directly, or by way of the dialog when there is one.
 * Entries register in a shared list between Start and OnDestroy, which lets UpdateAllPrices reach
 * them without knowing their parents. The active mark, by contrast, is settled among siblings
 * under one parent.
 */
#include "ui/BtnLoadConfuration.h"

#include <algorithm>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/text/NumberFormat.h"
#include "engine/widgets/Text.h"
#include "ui/ConfirmationDialog.h"
#include "ui/UIManager.h"

namespace scooter {

// The list holds plain pointers, so an entry must take itself out in OnDestroy or UpdateAllPrices
// would call a destroyed one.
std::vector<BtnLoadConfuration*>& BtnLoadConfuration::allButtons() {
  static std::vector<BtnLoadConfuration*> buttons;
  return buttons;
}

void BtnLoadConfuration::Fields(engine::FieldVisitor& v) {
  v("isActive", isActive);
  v("config", config);
  v("priceText", priceText);
  v("nameText", nameText);
  v("confirmationDialog", confirmationDialog);
}

void BtnLoadConfuration::Start() {
  allButtons().push_back(this);
  registered_ = true;
}

void BtnLoadConfuration::OnDestroy() {
  // An entry destroyed before its Start was never listed.
  if (!registered_) return;
  auto& all = allButtons();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  registered_ = false;
}

void BtnLoadConfuration::OnClick() {
  if (confirmationDialog) {
    // The dialog keeps this callback after the click, so it checks that the entry still exists
    // when OK is pressed.
    confirmationDialog->onOkPressed = [self = engine::Ptr<BtnLoadConfuration>(this)] {
      if (self) self->LoadConfiguration();
    };
    confirmationDialog->Show();
  } else {
    LoadConfiguration();
  }
}

void BtnLoadConfuration::LoadConfiguration() {
  if (!config) return;
  // A build whose bc_id is 0 or less leaves completeScooter as it was.
  if (config->bc_id > 0)
    if (auto* selection = ProductsManager::Instance()) selection->completeScooter = config;
  if (auto* builder = ScooterBuilder::Instance()) builder->LoadConfiguration(*config);
  if (auto* ui = UIManager::Instance()) ui->UpdateActiveProducts();
  // This entry is among its parent's children too, so its own mark must be set after the loop, not
  // before.
  if (engine::Node* parent = node()->parent())
    for (auto& sibling : parent->children())
      if (sibling->activeSelf())
        if (auto* entry = sibling->GetComponent<BtnLoadConfuration>()) entry->SetActive(false);
  if (additionalAction) additionalAction();
  SetActive(true);
}

void BtnLoadConfuration::DeleteConfig() {
  if (!config) return;
  if (auto* ui = UIManager::Instance()) ui->ShowDeleteConfigDialog(config->id);
}

void BtnLoadConfuration::SetName(const std::string& name) {
  if (nameText) nameText->SetText(name);
}

void BtnLoadConfuration::SetPrice(const std::string& price) {
  if (priceText) priceText->SetText(price);
}

std::string BtnLoadConfuration::PriceText(const Configuration& c, const std::string& curCode) {
  std::string full = engine::NumberFormat::N2(c.GetPriceInCustomCurrency(curCode));
  // With a discount amount of 50, the full price comes struck through and the discounted price
  // follows in bold. With an amount of 0, or no discount_price, the full price stands alone in
  // bold.
  if (c.discount_price && c.discount_price->amount > 0)
    return "<color=#FF5757><s>" + full + "</s></color> <b><color=#14B6F0>" +
           engine::NumberFormat::N2(c.GetDiscountedPriceInCustomCurrency(curCode)) + "</color></b>";
  return "<color=#14B6F0><b>" + full + "</b></color>";
}

void BtnLoadConfuration::UpdatePrice(const std::string& curCode) {
  // Lets UpdateAllPrices pass over entries that have no price label or no build yet.
  if (!priceText || !config) return;
  SetPrice(PriceText(*config, curCode));
}

void BtnLoadConfuration::UpdateAllPrices(const std::string& c) {
  for (BtnLoadConfuration* entry : allButtons()) entry->UpdatePrice(c);
}

void BtnLoadConfuration::SetActive(bool active) {
  isActive = active;
  if (engine::Node* mark = node()->FindChild("Img_Active")) mark->SetActive(active);
}

}  // namespace scooter
