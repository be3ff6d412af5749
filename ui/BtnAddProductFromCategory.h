#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace scooter {

class BtnShowCategory;

// Opens a category's tab (the price list's "Add" entries).
class BtnAddProductFromCategory : public engine::Component {
  ENGINE_COMPONENT(BtnAddProductFromCategory)
 public:
  engine::Ptr<BtnShowCategory> btnShowCategory;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
