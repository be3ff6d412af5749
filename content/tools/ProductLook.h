#pragma once

#include <string>
#include <vector>

#include "content/tools/GltfScene.h"
#include "content/tools/ModelTemplate.h"
#include "content/tools/Palette.h"

namespace scooter::content {

// What a product looks like: its own colour and the variants it is sold in. Part models ask
// it for materials, and it ties the parts that change colour to the variants' SKUs.
class ProductLook {
 public:
  struct Option {
    ModelTemplate::OptionValue value;
    std::string colour;  // empty for a variant that is not a colour (a size)
  };

  std::string colour = "Black";
  std::string secondColour;  // two-colour prints
  std::vector<Option> options;

  // The material "ROLE COLOUR" on `surface`, added to `scene` once.
  static int Material(GltfScene& scene, const std::string& role, const std::string& colour,
                      Palette::Surface surface);
  // A fixed material for parts that never change colour (bolts, bearings, brakes).
  static int Hardware(GltfScene& scene, const std::string& name);

  // Gives primitive `p` the default look's material and, per coloured option, that colour's
  // material as its KHR_materials_variants mapping; returns each option's material name
  // ("" for an option that keeps the look).
  std::vector<std::string> Bind(GltfScene& scene, GltfScene::Primitive& p, const std::string& role,
                                Palette::Surface surface) const;
  // Adds a recoloured mesh to a ChangeColorOption being built.
  void AddTo(ModelTemplate::ColourChange& change, const std::string& meshPath, int slot,
             const std::vector<std::string>& perOption) const;
  // The options of a template (the variants, by SKU).
  std::vector<ModelTemplate::OptionValue> Values() const;
};

}  // namespace scooter::content
