#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"

namespace engine {
class AssetBundle;
}

namespace scooter {

// A model template taken out of an asset bundle: the tree of a template file (".json", the
// scene-file format) whose models are the bundle's own .glb entries. The bundle owns it, so
// unloading the bundle with its objects destroys the tree; unloading without keeps it.
class ModelTemplate {
 public:
  std::unique_ptr<engine::Node> root;

  // Makes "LoadAsset<ModelTemplate>(name)" work on every bundle; safe to call repeatedly.
  static void RegisterKind();
  // The tree of template file `entry` of bundle `bundle`; null with `error` when broken.
  static std::unique_ptr<ModelTemplate> Extract(const engine::AssetBundle& bundle,
                                                const std::string& entry, std::string& error);
};

}  // namespace scooter
