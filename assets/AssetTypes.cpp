/*
 * Registers the asset components with the engine's type registry, and the model template kind,
 * once per process. The static flag is set before the work, so later calls return at once.
 */
#include "assets/AssetTypes.h"

#include "assets/ABProductData.h"
#include "assets/ImagesManager.h"
#include "assets/LoadImage.h"
#include "assets/LoadManager.h"
#include "assets/ModelTemplate.h"
#include "assets/PreloadBundleManager.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {

void AssetTypes::Register() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::RegisterComponent<ABProductData>();
  engine::TypeRegistry::RegisterComponent<LoadManager>();
  engine::TypeRegistry::RegisterComponent<ImagesManager>();
  engine::TypeRegistry::RegisterComponent<LoadImage>();
  engine::TypeRegistry::RegisterComponent<PreloadBundleManager>();
  ModelTemplate::RegisterKind();
}

}  // namespace scooter
