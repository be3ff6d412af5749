/*
 * Narrows a category's product cards by brand and colour. Each change to a filter updates its list
 * of choices and then runs FilterProducts, which sets every product card's visibility afresh and
 * ends by refreshing the captions. A card must satisfy both filters, but within one filter any
 * chosen value is enough. The choices live in the component, so code that changes them directly
 * must call FilterProducts itself.
 */
#include "ui/UIProductFilter.h"

#include <algorithm>

#include "catalogue/Product.h"
#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Text.h"
#include "ui/BtnChangeProduct.h"
#include "ui/TMPLocalizer.h"

namespace scooter {

namespace {
// Keeps the values unique and in the order chosen. Adding one that is present or removing one that
// is absent changes nothing, so repeated toggles do no harm.
template <class T>
void AddOrRemove(std::vector<T>& list, const T& value, bool remove) {
  auto it = std::find(list.begin(), list.end(), value);
  if (remove && it != list.end())
    list.erase(it);
  else if (!remove && it == list.end())
    list.push_back(value);
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void UIProductFilter::Fields(engine::FieldVisitor& v) {
  v("brandsCaption", brandsCaption);
  v("colorCaption", colorCaption);
  v("productList", productList);
}

void UIProductFilter::AddBrandToFilter(int brandId, bool remove) {
  AddOrRemove(brandIds, brandId, remove);
  FilterProducts();
}

void UIProductFilter::AddColorToFilter(const std::string& color, bool remove) {
  AddOrRemove(colors, color, remove);
  FilterProducts();
}

void UIProductFilter::ClearBrandFilter() {
  brandIds.clear();
  FilterProducts();
}

void UIProductFilter::ClearColorFilter() {
  colors.clear();
  FilterProducts();
}

void UIProductFilter::FilterProducts() {
  if (productList) {
    // Child 0 is the card template, which the picker keeps first and hidden.
    for (int i = 1; i < productList->childCount(); ++i) {
      engine::Node* card = productList->GetChild(i);
      auto* button = card->GetComponent<BtnChangeProduct>();
      // Cards without a product, such as a reset card, keep whatever visibility they have.
      if (!button || !button->product) continue;
      const Product& p = *button->product;
      const bool brandOk = brandIds.empty() || Contains(brandIds, p.brand_id);
      // One shared colour is enough: with red and black chosen, a black and white product shows. A
      // product that lists no colours is hidden as soon as any colour is chosen.
      const bool colourOk =
          colors.empty() || std::any_of(p.colors.begin(), p.colors.end(),
                                        [&](const std::string& c) { return Contains(colors, c); });
      card->SetActive(brandOk && colourOk);
    }
  }
  UpdateCaptions();
}

void UIProductFilter::UpdateCaptions() {
  if (brandsCaption) {
    if (brandIds.empty()) {
      TMPLocalizer::SetKey(brandsCaption.get(), TMPLocalizer::WordKey(ALL_BRANDS), ALL_BRANDS);
    } else if (brandIds.size() > 1) {
      TMPLocalizer::SetKey(brandsCaption.get(), TMPLocalizer::WordKey(MULTIPLE_SELECTED),
                           MULTIPLE_SELECTED);
    } else {
      // Stays empty if the id is not among the known brands or there is no ServerAPI, so the
      // caption goes blank instead of keeping an old name.
      std::string caption;
      if (ServerAPI* api = ServerAPI::Instance())
        for (const auto& brand : api->allBrands)
          if (brand->id == brandIds.front()) {
            caption = brand->name;
            break;
          }
      // A brand name is set as plain text, while the fixed captions go through a key so that they
      // can be translated.
      TMPLocalizer::SetPlainText(brandsCaption.get(), caption);
    }
  }
  if (!colorCaption) return;
  if (colors.size() == 1) {
    TMPLocalizer::SetPlainText(colorCaption.get(), colors.front());
  } else {
    // Both choices are static strings, so the reference binds to one of them directly and stays
    // valid.
    const std::string& caption = colors.empty() ? ALL_COLORS : MULTIPLE_SELECTED;
    TMPLocalizer::SetKey(colorCaption.get(), TMPLocalizer::WordKey(caption), caption);
  }
}

}  // namespace scooter
