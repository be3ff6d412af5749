#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"

namespace scooter {

class LoadManager;
class ScooterBuilder;

// The default part models the scene gives the part loader and the builder: the content's
// generated defaults (the generated content's defaults/ folder) when they are
// there, else a plain stunt scooter made in code in the same frames (metres, Y up, front
// +Z, right +X; the head tube leans back by 7 degrees; 110 mm wheels), three blob shadows
// and a grit-texture griptape.
class DefaultParts {
 public:
  // Makes or loads the templates, keeps them alive in the scene and hands them to the part
  // loader and the builder.
  static void Install(engine::Scene& scene, LoadManager& loader, ScooterBuilder& builder);
  // False (logged when a file is broken) when `dir` has no complete set of defaults.
  static bool InstallFromContent(const std::string& dir, engine::Scene& scene, LoadManager& loader,
                                 ScooterBuilder& builder);
  static std::string ContentModelsDir();

  std::vector<std::unique_ptr<engine::Node>> templates;
  std::shared_ptr<engine::Texture> griptape;
};

}  // namespace scooter
