/*
 * Registers the collider type on an explicit call, not during static initialisation.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void PhysicsTypes::Register() { TypeRegistry::RegisterComponent<BoxCollider>(); }

}  // namespace engine
