/*
 * Tells a recorded product change from a recorded colour change.
 */
#pragma once

namespace scooter {

enum class UserActionType : int {
  ChangeProduct = 0,
  ChangeColor = 1,
};

}  // namespace scooter
