#pragma once

namespace engine {

// Makes BoxCollider known to the TypeRegistry, for scene files. Safe to call more than once.
class PhysicsTypes {
 public:
  static void Register();
};

}  // namespace engine
