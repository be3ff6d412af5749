/*
 * Enters the price list, cart, checkout and currency window classes in the type registry, then
 * binds their callable methods to names. A scene that uses these names has to be loaded after
 * Register() has run, which is the order the price list tests keep.
 */
#include "ui/PriceListTypes.h"

#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BtnAddToCart.h"
#include "ui/BtnCheckout.h"
#include "ui/BtnShowPrices.h"
#include "ui/ConfirmationDialog.h"
#include "ui/CurrencyModalWindow.h"

namespace scooter {

// The price list tests call this from SetUp, so it runs repeatedly within one test process and has
// to stay harmless when repeated.
void PriceListTypes::Register() {
  using engine::MethodRegistry;
  using engine::TypeRegistry;
  TypeRegistry::RegisterComponent<BtnShowPrices>();
  MethodRegistry::Add<BtnShowPrices>("OnClick", &BtnShowPrices::OnClick);
  TypeRegistry::RegisterComponent<BtnAddToCart>();
  MethodRegistry::Add<BtnAddToCart>("OnClick", &BtnAddToCart::OnClick);
  TypeRegistry::RegisterComponent<BtnCheckout>();
  MethodRegistry::Add<BtnCheckout>("OnClick", &BtnCheckout::OnClick);
  TypeRegistry::RegisterComponent<ConfirmationDialog>();
  MethodRegistry::Add<ConfirmationDialog>("OnOk", &ConfirmationDialog::OnOk);
  MethodRegistry::Add<ConfirmationDialog>("OnAlt", &ConfirmationDialog::OnAlt);
  TypeRegistry::RegisterComponent<CurrencyModalWindow>();
  MethodRegistry::Add<CurrencyModalWindow>("UpdateCurrencyVisual",
                                           &CurrencyModalWindow::UpdateCurrencyVisual);
  MethodRegistry::Add<CurrencyModalWindow>("SetCurrency", &CurrencyModalWindow::SetCurrency);
}

}  // namespace scooter
