#pragma once

#include "engine/scenefile/ModelLoader.h"

namespace engine {

// Places glTF models (.glb, .gltf) through the model importer; the loader scene files and
// Resources use unless another is installed.
class GltfModelLoader : public ModelLoader {
 public:
  std::unique_ptr<Node> LoadModel(const std::string& path, std::string* error) override;
  static GltfModelLoader& Default();
};

}  // namespace engine
