#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class ConfirmationDialog;

// Checks the build out in the web shop: parts one by one, the complete scooter it came from,
// or, for a complete scooter with extra parts, whichever the shopper chooses. Nothing out of
// stock goes into the cart.
class BtnCheckout : public engine::Component {
  ENGINE_COMPONENT(BtnCheckout)
 public:
  engine::Ptr<engine::Node> outOfStockMsg;
  engine::Ptr<ConfirmationDialog> confirmationDialog;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void ProceedWithPartsOnly();
  void ProceedWithCompolete();
  void ProceedWithMixed();
  bool CheckIndividualPartsStock();
  bool CheckScooterStock();
  void ShowOutOfStock();
};

}  // namespace scooter
