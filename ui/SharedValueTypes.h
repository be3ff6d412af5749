#pragma once

namespace scooter {

// Makes the shared values and event channels creatable by name from scene files.
class SharedValueTypes {
 public:
  static void Register();
};

}  // namespace scooter
