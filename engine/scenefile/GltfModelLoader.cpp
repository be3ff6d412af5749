#include "engine/scenefile/GltfModelLoader.h"

#include "engine/model/ModelImporter.h"

namespace engine {

std::unique_ptr<Node> GltfModelLoader::LoadModel(const std::string& path, std::string* error) {
  auto result = ModelImporter::Load(path);
  if (!result && error) *error = result.error;
  return std::move(result.root);
}

GltfModelLoader& GltfModelLoader::Default() {
  static GltfModelLoader loader;
  return loader;
}

}  // namespace engine

namespace engine {
ModelLoader* ModelLoader::Current() { return current_ ? current_ : &GltfModelLoader::Default(); }
}  // namespace engine
