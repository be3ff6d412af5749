/*
 * Turns a checkout click into a cart in the web shop. The cart type picks a route, the route runs
 * its stock checks, and a passed check hands over to ServerAPI through OpenCart. A mixed cart
 * first waits for the shopper's answer in the dialog, so its checks run on that answer and not on
 * the click. A failed check shows outOfStockMsg and leaves the cart unopened.
 */
#include "ui/BtnCheckout.h"

#include "assembly/ProductsManager.h"
#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "ui/ConfirmationDialog.h"

namespace scooter {

void BtnCheckout::Fields(engine::FieldVisitor& v) {
  v("outOfStockMsg", outOfStockMsg);
  v("confirmationDialog", confirmationDialog);
}

void BtnCheckout::OnClick() {
  ProductsManager* selection = ProductsManager::Instance();
  if (!selection) return;
  switch (selection->GetCartType()) {
    case Cart_Type::PARTS:
      ProceedWithPartsOnly();
      break;
    case Cart_Type::SCOOTER:
      ProceedWithCompolete();
      break;
    case Cart_Type::MIXED:
      // Without a dialog the shopper can't choose, so the click on a mixed cart ends here.
      if (!confirmationDialog) return;
      // Replaced, not added: pressing checkout again must not queue a second cart.
      confirmationDialog->onOkPressed = [this] { ProceedWithMixed(); };
      // This answer leaves the complete scooter out: its stock is not checked and OpenCart gets
      // false.
      confirmationDialog->onAlternativePressed = [this] { ProceedWithPartsOnly(); };
      confirmationDialog->Show();
      break;
  }
}

namespace {
void OpenCart(bool includeComplete) {
  if (auto* api = ServerAPI::Instance()) api->CheckoutWithComplete(includeComplete);
}
}  // namespace

void BtnCheckout::ProceedWithPartsOnly() {
  if (CheckIndividualPartsStock()) OpenCart(false);
}

void BtnCheckout::ProceedWithCompolete() {
  if (CheckScooterStock()) OpenCart(true);
}

void BtnCheckout::ProceedWithMixed() {
  // A failed check stops the way: the message shows once.
  if (CheckIndividualPartsStock() && CheckScooterStock()) OpenCart(true);
}

bool BtnCheckout::CheckIndividualPartsStock() {
  if (ProductsManager::Instance()->CheckIfAllIndividualItemsAreInStock()) return true;
  ShowOutOfStock();
  return false;
}

bool BtnCheckout::CheckScooterStock() {
  if (ProductsManager::Instance()->CheckIfScooterIsInStock()) return true;
  ShowOutOfStock();
  return false;
}

void BtnCheckout::ShowOutOfStock() {
  if (outOfStockMsg) outOfStockMsg->SetActive(true);
}

}  // namespace scooter
