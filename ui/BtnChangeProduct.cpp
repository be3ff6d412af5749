/*
 * Runs a product card from its catalogue data to the tap that puts the product in the build. A tap
 * goes through ProductsManager first, and only an accepted selection reaches the ScooterBuilder,
 * the undo buttons, the option panel and the highlight. Started cards share one static list,
 * through which a currency change rewrites their prices. Label and panel pointers are checked
 * before use, so a layout may omit them.
 */
#include "ui/BtnChangeProduct.h"

#include <algorithm>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "catalogue/PartCategories.h"
#include "catalogue/Product.h"
#include "catalogue/ShownPrice.h"
#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/text/NumberFormat.h"
#include "engine/widgets/Text.h"
#include "ui/TMPLocalizer.h"
#include "ui/UIManager.h"

namespace scooter {

namespace {
void Show(const engine::Ptr<engine::Text>& label, bool shown) {
  if (label) label->node()->SetActive(shown);
}
}  // namespace

// The list is created on first use and holds raw pointers it does not own, so a card has to leave
// it in OnDestroy.
std::vector<BtnChangeProduct*>& BtnChangeProduct::allButtons() {
  static std::vector<BtnChangeProduct*> buttons;
  return buttons;
}

void BtnChangeProduct::Fields(engine::FieldVisitor& v) {
  v("product", product);
  v("isActive", isActive);
  v("isDisabled", isDisabled);
  v("resetProduct", resetProduct);
  v("catId", catId);
  v("nameTMP", nameTMP);
  v("priceTMP", priceTMP);
  v("disabledTMP", disabledTMP);
  v("disabledLook", disabledLook);
  v("stockTMP", stockTMP);
  v("chosenTMP", chosenTMP);
}

void BtnChangeProduct::Awake() {
  // A reset card holds an empty product of its own, never one shared with its template.
  if (!product || product->id == 0) product = std::make_shared<Product>();
}

void BtnChangeProduct::Start() {
  if (isActive) SetActive(true);
  allButtons().push_back(this);
  registered_ = true;
  // A card first shown after the currency was set missed its UpdateAllPrices.
  if (UIManager* ui = UIManager::Instance(); ui && ui->UserSettings().currencySubmited)
    UpdatePrice(ui->UserSettings().currencyCode);
}

void BtnChangeProduct::OnDestroy() {
  // A card destroyed before its Start was never listed.
  if (!registered_) return;
  auto& all = allButtons();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
  registered_ = false;
}

void BtnChangeProduct::OnClick() {
  UIManager* ui = UIManager::Instance();
  ProductsManager* selection = ProductsManager::Instance();
  // The reset card returns early: its empty product must not reach the compatibility check or
  // SelectProduct.
  if (resetProduct) {
    if (selection) selection->ResetProduct(catId);
    if (ui) ui->UpdateOptionPanel(OptionPanel(), product);
    DeactivateSiblings();
    return;
  }
  if (!product || !product->is_compatible) return;
  // Set before SelectProduct, so code that runs during the selection already sees it.
  if (ui) ui->lastChangeWasMadeByUser = true;
  // A refused selection stops here, leaving the build, the option panel and the highlight as they
  // were.
  if (!selection || !selection->SelectProduct(product->id)) return;
  if (auto* builder = ScooterBuilder::Instance()) builder->ChangeProduct(product->id);
  if (ui) {
    ui->UpdateUndoRedoBtns();
    ui->UpdateOptionPanel(OptionPanel(), product);
  }
  DeactivateSiblings();
  if (const PartCategory* row = PartCategories::ById(product->category); row && row->part)
    engine::Analytics::LogEvent(std::string("part_selected_") + row->word);
}

void BtnChangeProduct::SetActive(bool active) {
  node()->SetChildActive("Img_Active", active);
  isActive = active;
}

void BtnChangeProduct::DeactivateSiblings() {
  if (engine::Node* parent = node()->parent()) {
    // Cards hidden by a filter too: one left highlighted would show a ring on a product
    // that is no longer in the build once the filter is cleared.
    for (auto& sibling : parent->children())
      if (auto* b = sibling->GetComponent<BtnChangeProduct>()) b->SetActive(false);
  }
  // The loop cleared this card along with its siblings, so its own highlight has to be set last.
  SetActive(true);
}

void BtnChangeProduct::SetNameText(const std::string& s) {
  if (nameTMP) nameTMP->SetText(s);
  if (chosenTMP) chosenTMP->SetText("\u2713 " + s);
}

// The product must not be null, since its name is read at once.
void BtnChangeProduct::SetProduct(std::shared_ptr<Product> p) {
  product = std::move(p);
  SetNameText(product->name);
  if (!stockTMP) return;
  // Both can still be picked; the shopper learns it here rather than at checkout.
  if (product->archived)
    TMPLocalizer::SetKey(stockTMP.get(), "no_longer_sold", "No longer sold");
  else if (product->inventory_level <= 0)
    TMPLocalizer::SetKey(stockTMP.get(), "out_of_stock", "Out of stock");
  // Hiding the label when neither case holds keeps a note from an earlier product out of sight.
  Show(stockTMP, product->archived || product->inventory_level <= 0);
}

std::string BtnChangeProduct::PriceText(const Product& p, const std::string& curCode) {
  // The documents price the variants, not the product: its own price list is empty.
  std::optional<ProductPrice> price = ShownPrice::Of(p, curCode);
  if (!price) return "On request";
  const std::string full = engine::NumberFormat::N2(price->amount);
  // discount_price only decides whether a discount is shown; the amount comes from the lookup by
  // currency. With a full price of 99.5 USD, a discount_price of 10 and a USD discount entry of
  // 80, the label strikes through 99.50 and then shows 80.00.
  if (p.discount_price && p.discount_price->amount > 0) {
    const std::string discounted =
        engine::NumberFormat::N2(p.GetDiscountedPriceInCustomCurrency(curCode));
    return "<color=#FF5757><s>" + full + "</s></color> <b><color=#14B6F0>" + discounted +
           "</color></b>";
  }
  return "<color=#14B6F0><b>" + full + "</b></color>";
}

void BtnChangeProduct::UpdatePrice(const std::string& curCode) {
  // Reset cards have product id 0 and keep whatever text their price label has.
  if (!priceTMP || !product || product->id <= 0) return;
  if (ShownPrice::Of(*product, curCode))
    TMPLocalizer::SetPlainText(priceTMP.get(), PriceText(*product, curCode));
  else
    TMPLocalizer::SetKey(priceTMP.get(), "on_request", "On request");
}

void BtnChangeProduct::UpdateAllPrices(const std::string& c) {
  for (BtnChangeProduct* b : allButtons()) b->UpdatePrice(c);
}

// Changes the look only. What makes OnClick ignore a tap is the product's is_compatible, so the
// two have to be kept in agreement.
void BtnChangeProduct::SetDisabled(const std::string& reason) {
  Show(priceTMP, false);
  if (disabledTMP) {
    TMPLocalizer::SetKey(disabledTMP.get(), TMPLocalizer::WordKey(reason), reason);
    Show(disabledTMP, true);
  }
  if (disabledLook) disabledLook->SetActive(true);
}

void BtnChangeProduct::ResetButton() {
  // Undoes SetDisabled, except that a reset card has no price to bring back.
  if (!resetProduct) Show(priceTMP, true);
  Show(disabledTMP, false);
  if (disabledLook) disabledLook->SetActive(false);
}

void BtnChangeProduct::MakeRed() {
  if (nameTMP) nameTMP->color = engine::Vector4(1, 0, 0, 1);
}

void BtnChangeProduct::HidePrice() { Show(priceTMP, false); }

engine::Node* BtnChangeProduct::OptionPanel() const {
  engine::Node* panel = node();
  // Starts at the card itself, so four steps reach the fourth ancestor. A shorter parent chain
  // ends the loop with null, and the caller gets null.
  for (int i = 0; i < 4 && panel; ++i) panel = panel->parent();
  return panel ? panel->FindChild("Panel_Options") : nullptr;
}

}  // namespace scooter
