/*
 * Puts a texture into one material slot of a mesh renderer. Change checks the texture, the
 * renderer and the slot in turn, and logs a warning for the last two before it returns with
 * nothing changed.
 */
#include "assembly/ChangeGriptape.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void ChangeGriptape::Fields(engine::FieldVisitor& v) {
  Component::Fields(v);
  v("meshRenderer", meshRenderer);
  v("materialIndex", materialIndex);
  v("shaderTextureValue", shaderTextureValue);
}

void ChangeGriptape::Change(const std::shared_ptr<engine::Texture>& texture) {
  if (!texture) return;
  if (!meshRenderer) {
    engine::Log::Warning("ChangeGriptape: no mesh renderer on " +
                         (node() ? node()->name() : std::string()));
    return;
  }
  // The list holds shared pointers, so SetTexture acts on the material object itself; SetMaterials
  // then hands the list back to the renderer.
  std::vector<std::shared_ptr<engine::Material>> list = meshRenderer->materials();
  if (materialIndex < 0 || materialIndex >= static_cast<int>(list.size()) || !list[materialIndex]) {
    engine::Log::Warning("ChangeGriptape: no material slot " + std::to_string(materialIndex) +
                         " on " + (node() ? node()->name() : std::string()));
    return;
  }
  list[materialIndex]->SetTexture(shaderTextureValue, texture);
  meshRenderer->SetMaterials(std::move(list));
}

}  // namespace scooter
