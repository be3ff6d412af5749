#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Offers to save a finished build, or says what is missing.
class BtnAddToCart : public engine::Component {
  ENGINE_COMPONENT(BtnAddToCart)
 public:
  engine::Ptr<engine::Node> panel_AddToCartSave;
  engine::Ptr<engine::Node> incompleteMsg;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
