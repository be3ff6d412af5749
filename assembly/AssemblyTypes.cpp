/*
 * Registers the assembly's six components with the type registry and one builder method with the
 * method registry, under the name "ResetBuild". Register has to run before a scene or template
 * that names them is loaded, since the names are looked up in these registries.
 */
#include "assembly/AssemblyTypes.h"

#include "assembly/ChangeColorOption.h"
#include "assembly/ChangeGriptape.h"
#include "assembly/GriptapeContainer.h"
#include "assembly/GriptapeOptions.h"
#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {

void AssemblyTypes::Register() {
  engine::TypeRegistry::RegisterComponent<ProductsManager>();
  engine::TypeRegistry::RegisterComponent<ScooterBuilder>();
  engine::TypeRegistry::RegisterComponent<ChangeColorOption>();
  engine::TypeRegistry::RegisterComponent<ChangeGriptape>();
  engine::TypeRegistry::RegisterComponent<GriptapeContainer>();
  engine::TypeRegistry::RegisterComponent<GriptapeOptions>();
  // The clear button of the build view.
  engine::MethodRegistry::Add<ScooterBuilder>("ResetBuild", &ScooterBuilder::ResetBuild);
}

}  // namespace scooter
