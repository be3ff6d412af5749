#pragma once

#include <string>

namespace engine {
class Scene;
}

namespace scooter {

// The --model scene: the model slowly turning on a soft ground shadow before a light
// neutral background, framed by a camera from the front three-quarter view.
class ModelViewer {
 public:
  // False (and `error`, already logged) when the model cannot be loaded.
  static bool Build(engine::Scene& scene, const std::string& modelPath, std::string* error);
};

}  // namespace scooter
