#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/tools/GltfScene.h"

namespace scooter::content {

// One generated part: its glTF scene and what the template file beside it says about it (the
// components the configurator's template carries).
class ModelTemplate {
 public:
  struct OptionValue {
    int id = 0;
    std::string name;
    std::string sku;
  };
  // One ChangeColorOption component.
  struct ColourChange {
    std::string node;                 // the node carrying it, as a path ("" for the root)
    std::vector<std::string> meshes;  // mesh nodes that change, as paths from the root
    std::vector<int> slots;           // the material slot replaced in each
    // Per option, per mesh: the material's name, or "" to keep the mesh's material.
    std::vector<std::vector<std::string>> materials;
  };
  // A picture written beside the model.
  struct File {
    std::string name;
    std::string bytes;
  };

  std::string kind;   // "deck", "fork", ..., "griptape", "shadow"
  int productId = 0;  // ABProductData.id; 0 for the default parts
  GltfScene scene;
  std::vector<OptionValue> options;         // the variants the model knows, by SKU
  std::vector<ColourChange> colourChanges;  // empty when the product has no variants
  // Decks: the mesh and slot that show the griptape (ChangeGriptape).
  std::optional<std::pair<std::string, int>> griptapeSlot;
  // Griptape: the base texture (GriptapeContainer) and one per option (GriptapeOptions).
  std::string griptapeTexture;
  std::vector<std::string> griptapeTextures;
  std::vector<File> files;
};

}  // namespace scooter::content
