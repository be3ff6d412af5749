#pragma once

#include "engine/core/Component.h"

namespace scooter {

// Shows the signed-in shopper's first name in the text on its own object (the top bar's
// account button); empty while nobody is signed in. Follows sign-in, sign-out and changes
// of the name.
class UserNameLabel : public engine::Component {
  ENGINE_COMPONENT(UserNameLabel)
 protected:
  void Update() override;
};

}  // namespace scooter
