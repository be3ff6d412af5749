/*
 * Enters the types in the engine's registries, and the drop-down's handler under the fixed string
 * "OnValueChanged", which has to stay the same if the method is ever renamed.
 */
#include "ui/LocalizationTypes.h"

#include "engine/events/MethodRegistry.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/LanguageDropdown.h"
#include "ui/LocalizationData.h"
#include "ui/TMPLocalizer.h"

namespace scooter {

void LocalizationTypes::Register() {
  engine::TypeRegistry::RegisterObject<LocalizationData>();
  engine::TypeRegistry::RegisterComponent<TMPLocalizer>();
  engine::TypeRegistry::RegisterComponent<LanguageDropdown>();
  engine::MethodRegistry::Add<LanguageDropdown>("OnValueChanged",
                                                &LanguageDropdown::OnValueChanged);
}

}  // namespace scooter
