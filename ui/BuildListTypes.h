#pragma once

namespace scooter {

// Makes the saved-build, list and library components and their actions known to scene files.
class BuildListTypes {
 public:
  static void Register();
};

}  // namespace scooter
