#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace scooter {

struct ProductOptionValue;

// One chip of a product's option list: recolours (or resizes) the category's part.
class BtnChangeProductColor : public engine::Component {
  ENGINE_COMPONENT(BtnChangeProductColor)
 public:
  int catId = 0;
  std::shared_ptr<ProductOptionValue> colorOptionValue;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
