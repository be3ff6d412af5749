/*
 * Gives generated geometry its materials: coloured finishes, fixed hardware and one material per
 * variant. The scene's material names serve as the key, so parts with the same role and colour
 * share one material. Bind sets a primitive's materials and returns their names, which AddTo then
 * files in a colour change for the template.
 */
#include "content/tools/ProductLook.h"

#include "content/tools/TexturePainter.h"

namespace scooter::content {

// The surface is not part of the name, so one role must keep to one surface: a second call with
// another surface would get the first material back. An unknown colour falls back to the mid-grey
// default Finish.
int ProductLook::Material(GltfScene& scene, const std::string& role, const std::string& colour,
                          Palette::Surface surface) {
  std::string name = role + " " + colour;
  int existing = scene.FindMaterial(name);
  if (existing >= 0) return existing;
  Palette::Finish f = Palette::Lookup(colour, surface).value_or(Palette::Finish{});
  GltfScene::Material m;
  m.name = name;
  m.baseColor = engine::Vector4(Palette::Linear(f.srgb), 1);
  m.metallic = f.metallic;
  m.roughness = f.roughness;
  m.shader = "Standard";
  if (f.neoChrome)
    m.texture = scene.AddTexture("NeoChrome", TexturePainter::NeoChrome(256).ToPng());
  return scene.AddMaterial(m);
}

int ProductLook::Hardware(GltfScene& scene, const std::string& name) {
  int existing = scene.FindMaterial(name);
  if (existing >= 0) return existing;
  GltfScene::Material m;
  m.name = name;
  m.shader = "Standard";
  if (name == "Steel") {
    m.baseColor = engine::Vector4(Palette::Linear({0.62f, 0.62f, 0.64f}), 1);
    m.metallic = 1;
    m.roughness = 0.35f;
  } else if (name == "Bearing") {
    m.baseColor = engine::Vector4(Palette::Linear({0.1f, 0.1f, 0.11f}), 1);
    m.metallic = 0.2f;
    m.roughness = 0.5f;
  } else if (name == "Brake") {
    m.baseColor = engine::Vector4(Palette::Linear({0.08f, 0.08f, 0.09f}), 1);
    m.metallic = 0.8f;
    m.roughness = 0.45f;
  } else {  // plastic bar ends and the like
    m.baseColor = engine::Vector4(Palette::Linear({0.12f, 0.12f, 0.12f}), 1);
    m.metallic = 0;
    m.roughness = 0.6f;
  }
  return scene.AddMaterial(m);
}

// Returns one name per option, in option order, with "" where the option has no colour.
std::vector<std::string> ProductLook::Bind(GltfScene& scene, GltfScene::Primitive& p,
                                           const std::string& role,
                                           Palette::Surface surface) const {
  p.material = Material(scene, role, colour, surface);
  std::vector<std::string> perOption;
  for (const Option& o : options) {
    if (o.colour.empty()) {
      perOption.push_back("");
      continue;
    }
    int m = Material(scene, role, o.colour, surface);
    int variant = scene.AddVariant(o.value.sku);
    bool added = false;
    // Variants with the same material share an entry: two black ones numbered 0 and 1 give {m, {0,
    // 1}}.
    for (auto& [material, vars] : p.variantMaterials) {
      if (material == m) {
        vars.push_back(variant);
        added = true;
      }
    }
    if (!added) p.variantMaterials.push_back({m, {variant}});
    perOption.push_back(scene.materials[static_cast<size_t>(m)].name);
  }
  return perOption;
}

void ProductLook::AddTo(ModelTemplate::ColourChange& change, const std::string& meshPath, int slot,
                        const std::vector<std::string>& perOption) const {
  change.meshes.push_back(meshPath);
  change.slots.push_back(slot);
  // Rows are options and each call adds one column, so calls on the same change need lists of
  // equal length to keep the rows even.
  if (change.materials.size() < perOption.size()) change.materials.resize(perOption.size());
  for (size_t k = 0; k < perOption.size(); ++k) change.materials[k].push_back(perOption[k]);
}

// Keeps the order of `options`, so value k belongs to row k of the colour changes.
std::vector<ModelTemplate::OptionValue> ProductLook::Values() const {
  std::vector<ModelTemplate::OptionValue> out;
  for (const Option& o : options) out.push_back(o.value);
  return out;
}

}  // namespace scooter::content
