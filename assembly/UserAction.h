#pragma once

#include "assembly/UserActionType.h"

namespace scooter {

// One recorded change of the build, for undo and redo.
struct UserAction {
  UserActionType type = UserActionType::ChangeProduct;
  int oldProductId = 0;  // the product the change replaced; 0 when it replaced nothing
  int newProductId = 0;  // the product chosen
};

}  // namespace scooter
