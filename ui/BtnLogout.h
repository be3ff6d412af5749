#pragma once

#include "engine/core/Component.h"

namespace scooter {

// Signs the shopper out.
class BtnLogout : public engine::Component {
  ENGINE_COMPONENT(BtnLogout)
 public:
  void OnClick();
};

}  // namespace scooter
