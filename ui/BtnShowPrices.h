#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Opens and closes the price list; its arrow points the way the list will move.
class BtnShowPrices : public engine::Component {
  ENGINE_COMPONENT(BtnShowPrices)
 public:
  engine::Ptr<engine::Node> pricesPanel;
  engine::Ptr<engine::Node> imageToRotate;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
