#pragma once

#include <string>

#include "content/tools/ModelTemplate.h"

namespace scooter::content {

// The template file written beside a model: a node named `name` that includes the model and
// carries the components of its part (ABProductData, ChangeColorOption, ChangeGriptape,
// GriptapeContainer, GriptapeOptions), with references by node path, materials by their name
// in the model and textures by the picture file beside it. See content/README.md.
class TemplateFile {
 public:
  static std::string Write(const ModelTemplate& model, const std::string& name,
                           const std::string& modelFile, bool withProductData);
};

}  // namespace scooter::content
