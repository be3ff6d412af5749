/*
 * Turns a ".json" entry of an asset bundle into a node tree. RegisterKind hooks Extract into the
 * bundles' asset loading. Extract reads the entry's text and passes it to the scene loader
 * together with a BundleModelLoader, which looks up the files the template names among the entries
 * of the same bundle. Failures travel back as a null result with a message.
 */
#include "assets/ModelTemplate.h"

#include <vector>

#include "assets/ABProductData.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/device/Files.h"
#include "engine/model/ModelImporter.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/ModelLoader.h"
#include "engine/scenefile/SceneLoader.h"

namespace scooter {

namespace {

// Reads the models and pictures a bundle's template file names from the bundle itself, never
// from disk.
class BundleModelLoader : public engine::ModelLoader {
 public:
  // Keeps only a reference, so the bundle must outlive the loader; Extract creates the loader on
  // its stack for a single call.
  explicit BundleModelLoader(const engine::AssetBundle& b) : bundle_(b) {}
  std::unique_ptr<engine::Node> LoadModel(const std::string& path, std::string* error) override {
    // Folders in the path are dropped: "../../a/part.glb" asks the bundle for "part.glb".
    std::string entry = engine::Files::FileName(path);
    auto bytes = bundle_.ReadBytes(entry);
    if (!bytes) {
      if (error) *error = "bundle " + bundle_.name() + " has no model " + entry;
      return nullptr;
    }
    std::vector<uint8_t> data(bytes->begin(), bytes->end());
    auto result = engine::ModelImporter::LoadFromMemory(data, entry);
    if (!result) {
      if (error) *error = result.error;
      return nullptr;
    }
    return std::move(result.root);
  }

  std::shared_ptr<engine::Texture> LoadPicture(const std::string& path,
                                               std::string* error) override {
    std::string entry = engine::Files::FileName(path);
    auto bytes = bundle_.ReadBytes(entry);
    if (!bytes) {
      if (error) *error = "bundle " + bundle_.name() + " has no picture " + entry;
      return nullptr;
    }
    return engine::Texture::FromImage(std::vector<uint8_t>(bytes->begin(), bytes->end()), false,
                                      true, error);
  }

  // Templates and data objects a template includes or imports come from the bundle too:
  // a downloaded bundle never makes the app read a local file.
  std::optional<std::string> ReadText(const std::string& path, std::string* error) override {
    std::string entry = engine::Files::FileName(path);
    auto bytes = bundle_.ReadBytes(entry);
    // `error` may be null; a missing entry is then reported by the empty optional alone.
    if (!bytes && error) *error = "bundle " + bundle_.name() + " has no file " + entry;
    return bytes;
  }
  // The same path means different content in each bundle, "product.glb" for example, so results
  // cannot be shared by path.
  bool SharesCache() const override { return false; }

 private:
  const engine::AssetBundle& bundle_;
};

}  // namespace

void ModelTemplate::RegisterKind() {
  static bool done = false;
  if (done) return;
  done = true;
  // Template files of product models carry this component.
  engine::TypeRegistry::RegisterComponent<ABProductData>();
  // The extension lets a caller leave it out: LoadAsset<ModelTemplate>("product") finds
  // "product.json".
  engine::AssetBundle::RegisterKind<ModelTemplate>({"json"}, &ModelTemplate::Extract);
}

std::unique_ptr<ModelTemplate> ModelTemplate::Extract(const engine::AssetBundle& bundle,
                                                      const std::string& entry,
                                                      std::string& error) {
  auto text = bundle.ReadBytes(entry);
  if (!text) {
    error = "cannot read " + entry;
    return nullptr;
  }
  // Lives until Extract returns, so the tree must not need it later.
  BundleModelLoader models(bundle);
  std::string why;
  auto root =
      engine::SceneLoader::LoadTemplateText(*text, bundle.name() + "/" + entry, &why, &models);
  if (!root) {
    error = why;
    return nullptr;
  }
  auto out = std::make_unique<ModelTemplate>();
  out->root = std::move(root);
  return out;
}

}  // namespace scooter
