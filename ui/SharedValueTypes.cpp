/*
 * Registers four shared types as objects and GameEventListener as a component; this has to happen
 * before a scene file that names one of them is loaded.
 */
#include "ui/SharedValueTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "ui/BoolVariable.h"
#include "ui/CompositeBoolVar.h"
#include "ui/GameEvent.h"
#include "ui/GameEventListener.h"
#include "ui/LanguageVariable.h"

namespace scooter {

void SharedValueTypes::Register() {
  engine::TypeRegistry::RegisterObject<BoolVariable>();
  engine::TypeRegistry::RegisterObject<LanguageVariable>();
  engine::TypeRegistry::RegisterObject<CompositeBoolVar>();
  engine::TypeRegistry::RegisterObject<GameEvent>();
  engine::TypeRegistry::RegisterComponent<GameEventListener>();
}

}  // namespace scooter
