/*
 * Finds packaged content by resource path and returns it as bytes, text, textures or template
 * trees. Lookups try the extensions in order, each first in the data folder and then in the
 * generated one. Templates and textures are cached under the path as given, in function-local maps
 * that own or share the result; a failed load of either is logged and not cached, so a later call
 * tries again.
 */
#include "engine/scenefile/Resources.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/ModelLoader.h"
#include "engine/scenefile/SceneLoader.h"

namespace engine {

namespace {
// Resource paths are relative and never leave the data folder.
bool SafePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return false;
  size_t pos = 0;
  // Parts are compared whole, so "a/../b" is refused while "a..b" passes. With a trailing slash
  // pos equals the size, which substr still accepts and answers with an empty part.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    std::string part =
        path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (part == "..") return false;
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return true;
}
}  // namespace

std::string Resources::FullPath(const std::string& path, const std::string& extension) {
  std::string packaged = Files::Combine(Application::dataPath(), path + extension);
  if (Files::Exists(packaged)) return packaged;
  // What the content build generates (models packaged with the app) comes second.
  std::string generated = Files::Combine(Application::generatedDataPath(), path + extension);
  // When neither file exists the packaged path comes back, so callers still have to test Exists.
  return Files::Exists(generated) ? generated : packaged;
}

std::optional<std::string> Resources::LoadBytes(const std::string& path,
                                                const std::vector<std::string>& extensions) {
  if (!SafePath(path)) {
    Log::Error("Resources: \"" + path + "\" is not a resource path");
    return std::nullopt;
  }
  for (auto& ext : extensions) {
    std::string full = FullPath(path, ext);
    // The first file that exists decides: if reading it fails, later extensions are not tried.
    if (Files::Exists(full)) return Files::ReadAllBytes(full);
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  return LoadBytes(path, {".json", ".txt", ""});
}

std::optional<std::string> Resources::LoadPictureBytes(const std::string& path) {
  return LoadBytes(path, {".png", ".jpg", ".jpeg"});
}

std::map<std::string, std::unique_ptr<Node>>& Resources::Templates() {
  static std::map<std::string, std::unique_ptr<Node>> templates;
  return templates;
}

const Node* Resources::LoadTemplate(const std::string& path) {
  auto& cache = Templates();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  if (!SafePath(path)) {
    Log::Error("Resources: \"" + path + "\" is not a resource path");
    return nullptr;
  }
  std::unique_ptr<Node> tree;
  std::string error;
  if (std::string json = FullPath(path, ".json"); Files::Exists(json)) {
    tree = SceneLoader::LoadTemplate(json, &error);
  } else if (std::string glb = FullPath(path, ".glb"); Files::Exists(glb)) {
    tree = ModelLoader::Current()->LoadModel(glb, &error);
  } else {
    error = "not found";
  }
  if (!tree) {
    Log::Error("Resources: cannot load \"" + path + "\": " + error);
    return nullptr;
  }
  // Taken before the move, which leaves tree empty; the cache owns the node the caller gets.
  Node* raw = tree.get();
  cache[path] = std::move(tree);
  return raw;
}

std::map<std::string, std::shared_ptr<Texture>>& Resources::Textures() {
  static std::map<std::string, std::shared_ptr<Texture>> textures;
  return textures;
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
  auto& cache = Textures();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto bytes = LoadPictureBytes(path);
  if (!bytes) {
    Log::Error("Resources: no picture \"" + path + "\"");
    return nullptr;
  }
  std::string error;
  auto texture =
      Texture::FromImage(std::vector<uint8_t>(bytes->begin(), bytes->end()), false, true, &error);
  if (!texture) {
    Log::Error("Resources: \"" + path + "\" is not a picture: " + error);
    return nullptr;
  }
  texture->name = path;
  cache[path] = texture;
  return texture;
}

// Pointers from LoadTemplate dangle after this, since the map owned the trees; textures live on
// while someone else shares them. The scene loader's own cache is separate and is not touched.
void Resources::ClearCache() {
  Templates().clear();
  Textures().clear();
}

}  // namespace engine
