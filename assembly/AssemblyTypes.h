#pragma once

namespace scooter {

// Makes the assembly's components creatable by name, so scene and template files (the part
// models inside bundles and the packaged prefabs) can carry them.
class AssemblyTypes {
 public:
  static void Register();
};

}  // namespace scooter
