#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class Dropdown;
}

namespace scooter {

// The window in which the shopper picks the currency from the codes of its drop-down list.
class CurrencyModalWindow : public engine::Component {
  ENGINE_COMPONENT(CurrencyModalWindow)
 public:
  engine::Ptr<engine::Dropdown> dropdown;

  // Shows the chosen currency, once the shopper has chosen one.
  void UpdateCurrencyVisual();
  // The window's confirm control.
  void SetCurrency();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void OnEnable() override { UpdateCurrencyVisual(); }

 private:
  void FindDropdown();
};

}  // namespace scooter
