#pragma once

#include <memory>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"

namespace scooter {

class LoadManager;
class ScooterBuilder;

// The default part models, made in code until the content models are packaged: a plain
// stunt scooter split into its parts, each in the frame the attach-point rules expect
// (metres, Y up, front +Z, right +X; the head tube leans back by 7 degrees; 110 mm wheels),
// three blob shadows and a grit-texture griptape.
class DefaultParts {
 public:
  // Builds the templates, keeps them alive in the scene and hands them to the part loader
  // and the builder.
  static void Install(engine::Scene& scene, LoadManager& loader, ScooterBuilder& builder);

  std::vector<std::unique_ptr<engine::Node>> templates;
  std::shared_ptr<engine::Texture> griptape;
};

}  // namespace scooter
