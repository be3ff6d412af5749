/*
 * Supplies the default file access behind the loader interface: models go to the importer, while
 * pictures and text are read from disk up to a size limit, with failures reported as null or empty
 * plus a reason.
 */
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
  // Built on first use and kept for the run, so the pointer Current hands out stays valid.
  static GltfModelLoader loader;
  return loader;
}

}  // namespace engine

namespace engine {
std::shared_ptr<Texture> ModelLoader::LoadPicture(const std::string& path, std::string* error) {
  auto bytes = Files::ReadAllBytes(path, kMaxFileBytes);
  if (!bytes) {
    if (error) *error = "no file " + path + " (or one larger than the limit)";
    return nullptr;
  }
  return Texture::FromImage(std::vector<uint8_t>(bytes->begin(), bytes->end()), false, true, error);
}

std::optional<std::string> ModelLoader::ReadText(const std::string& path, std::string* error) {
  auto bytes = Files::ReadAllBytes(path, kMaxFileBytes);
  // An existing file that gave no bytes is reported with the limit, where the shift turns 256 <<
  // 20 bytes back into 256 MB.
  if (!bytes && error)
    *error = Files::Exists(path) ? "cannot read the file (longer than " +
                                       std::to_string(kMaxFileBytes >> 20) + " MB?)"
                                 : "cannot read the file";
  return bytes;
}

ModelLoader* ModelLoader::Current() { return current_ ? current_ : &GltfModelLoader::Default(); }
}  // namespace engine
