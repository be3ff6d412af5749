#pragma once

#include <string>
#include <vector>

#include "content/tools/ModelTemplate.h"

namespace scooter::content {

// The template file written beside a model, in the scene-file format: one node that places
// the model and carries the components of its part (ABProductData, ChangeColorOption,
// ChangeGriptape, GriptapeContainer, GriptapeOptions). Components of the model's own nodes
// (the wheels' "Front" and "Rear") are set through "find" entries; references are node paths;
// the variants' materials are data objects of the file ("$id"), since only the materials a
// mesh shows come with the model; pictures are files beside the template. See
// content/README.md.
class TemplateFile {
 public:
  static std::string Write(const ModelTemplate& model, const std::string& name,
                           const std::string& modelFile, bool withProductData);
  // Pictures the template names that the model generator must write beside it (the
  // variants' material textures).
  static std::vector<ModelTemplate::File> Pictures(const ModelTemplate& model);
  // The data object id of a material of the model: "mat_deck_neo_chrome".
  static std::string MaterialId(const std::string& materialName);
  // A picture's file name for one of the model's textures: "neochrome.png".
  static std::string PictureName(const std::string& textureName);
};

}  // namespace scooter::content
