/*
 * Registers the two authoring components with the type registry, which has to happen before a
 * scene that names them is loaded.
 */
#include "tools/AuthoringTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "tools/CompleteScooterParser.h"
#include "tools/ScooterControler.h"

namespace scooter {

void AuthoringTypes::Register() {
  engine::TypeRegistry::RegisterComponent<ScooterControler>();
  engine::TypeRegistry::RegisterComponent<CompleteScooterParser>();
}

}  // namespace scooter
