#include "engine/scenefile/GltfModelLoader.h"

#include "engine/device/Files.h"
#include "engine/model/ModelImporter.h"
#include "engine/render/Texture.h"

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
std::shared_ptr<Texture> ModelLoader::LoadPicture(const std::string& path, std::string* error) {
  auto bytes = Files::ReadAllBytes(path);
  if (!bytes) {
    if (error) *error = "no file " + path;
    return nullptr;
  }
  return Texture::FromImage(std::vector<uint8_t>(bytes->begin(), bytes->end()), false, true, error);
}

ModelLoader* ModelLoader::Current() { return current_ ? current_ : &GltfModelLoader::Default(); }
}  // namespace engine
