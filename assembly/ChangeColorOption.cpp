/*
 * Gives a part model the materials of one colour variant. The SKU's position in options is the
 * variant number, which picks a set in multiMaterials; entry i of that set goes to mesh i, into
 * slot materialIndexes[i]. The result is kept as the mesh's own instances, and a material with a
 * griptape property then gets the chosen griptape's texture again.
 */
#include "assembly/ChangeColorOption.h"

#include "assembly/GriptapeContainer.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void ChangeColorOption::Fields(engine::FieldVisitor& v) {
  Component::Fields(v);
  v("meshRenderers", meshRenderers);
  v("materialIndexes", materialIndexes);
  v("multiMaterials", multiMaterials);
  v("options", options);
}

// The first equal SKU wins. An empty SKU without a match is passed over silently, as is any SKU on
// a model without options.
void ChangeColorOption::Change(const ProductOptionValue& optionValue) {
  if (options.empty()) return;
  for (size_t k = 0; k < options.size(); ++k)
    if (options[k] && options[k]->sku == optionValue.sku) {
      Change(static_cast<int>(k));
      return;
    }
  if (optionValue.sku.empty()) return;
  std::string known;
  for (auto& o : options) known += ", " + (o ? o->sku : std::string());
  engine::Log::Error("SKU match failed on object!: " + (node() ? node()->name() : std::string()) +
                     "\nSearching for SKU: " + optionValue.sku + "\nVariants: " + known);
}

namespace {
// The chosen griptape's texture, when one is chosen and its template is loaded.
std::shared_ptr<engine::Texture> ChosenGriptape() {
  ScooterBuilder* builder = ScooterBuilder::Instance();
  LoadManager* lm = LoadManager::Instance();
  // A negative index means that no griptape is chosen.
  if (!builder || !lm || builder->griptapeIndex < 0) return nullptr;
  if (builder->griptapeIndex >= static_cast<int>(lm->griptapesPrefabs.size())) return nullptr;
  auto& tmpl = lm->griptapesPrefabs[builder->griptapeIndex];
  if (!tmpl) return nullptr;
  auto* container = tmpl->GetComponent<GriptapeContainer>();
  return container ? container->griptapeTexture : nullptr;
}
}  // namespace

void ChangeColorOption::Change(int matIndex) {
  if (matIndex < 0 || matIndex >= static_cast<int>(multiMaterials.size())) {
    engine::Log::Warning("ChangeColorOption: no variant " + std::to_string(matIndex) + " on " +
                         (node() ? node()->name() : std::string()));
    return;
  }
  const auto& set = multiMaterials[matIndex].meterials;
  for (size_t i = 0; i < meshRenderers.size(); ++i) {
    engine::MeshRenderer* renderer = meshRenderers[i].get();
    // An empty set leaves the mesh with the very materials it had, without making instances.
    if (!renderer || set.empty()) continue;
    std::vector<std::shared_ptr<engine::Material>> list = renderer->materials();
    // A mesh without an entry of its own uses slot 0. A set shorter than the mesh list gives the
    // remaining meshes no replacement.
    int slot = i < materialIndexes.size() ? materialIndexes[i] : 0;
    std::shared_ptr<engine::Material> replacement = i < set.size() ? set[i] : nullptr;
    bool inRange = slot >= 0 && slot < static_cast<int>(list.size());
    if (replacement && inRange) list[slot] = replacement;
    // Back as this mesh's own instances: the variant's material is shared by every copy of
    // the model and must not take this deck's griptape.
    renderer->sharedMaterials = std::move(list);
    // Called for its effect, not its result: it turns the list just assigned into instances of
    // this mesh.
    renderer->materials();
    // A recoloured deck keeps showing the chosen griptape.
    if (replacement && inRange) {
      const auto& own = renderer->materials();
      if (own[slot]->HasProperty("_GripTape"))
        if (auto tape = ChosenGriptape()) own[slot]->SetTexture("_GripTape", tape);
    }
  }
}

}  // namespace scooter
