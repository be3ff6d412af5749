#pragma once

namespace scooter {

// Makes the part picker's and the filters' components, and the methods their scene actions
// call, known by name to scene files.
class PickerTypes {
 public:
  static void Register();
};

}  // namespace scooter
