#pragma once

#include <string>

#include "engine/core/Component.h"

namespace scooter {

// Dials a store's number.
class BtnCall : public engine::Component {
  ENGINE_COMPONENT(BtnCall)
 public:
  std::string number;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
