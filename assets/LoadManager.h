#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace engine {
class Texture;
}

namespace scooter {

struct Product;

// Turns catalogue products into the model templates of their parts: per category an array
// of templates parallel to the catalogue's sorted list, and one default template. A model
// comes from the app's packaged resources or from the product's asset bundle; per category
// only the bundle loaded last stays open.
class LoadManager : public engine::Component {
  ENGINE_COMPONENT(LoadManager)
 public:
  static LoadManager* Instance() { return mInstance; }
  LoadManager();
  ~LoadManager() override;

  engine::Ptr<engine::Node> defaultDeck;
  engine::Ptr<engine::Node> defaultFork;
  engine::Ptr<engine::Node> defaultWheel;
  engine::Ptr<engine::Node> defaultHeadset;
  engine::Ptr<engine::Node> defaultClamp;
  engine::Ptr<engine::Node> defaultHandlebar;
  engine::Ptr<engine::Node> defaultGrips;
  std::shared_ptr<engine::Texture> defaultGriptape;
  std::map<std::string, std::string> loadedParts;  // part-type word -> registry key
  std::vector<engine::Ptr<engine::Node>> deckPrefabs;
  std::vector<engine::Ptr<engine::Node>> forkPrefabs;
  std::vector<engine::Ptr<engine::Node>> wheelPrefabs;
  std::vector<engine::Ptr<engine::Node>> headsetPrefabs;
  std::vector<engine::Ptr<engine::Node>> clampPrefabs;
  std::vector<engine::Ptr<engine::Node>> compressionPrefabs;
  std::vector<engine::Ptr<engine::Node>> handlebarPrefabs;
  std::vector<engine::Ptr<engine::Node>> gripPrefabs;
  std::vector<engine::Ptr<engine::Node>> griptapesPrefabs;

  // Loads the bundle manifest; ends when that load has ended.
  engine::Task Initialize();
  // Sizes the nine template arrays from the catalogue's per-category lists (all entries
  // empty); a second call starts them over.
  void Init();
  bool initialized() const { return initialized_; }

  // Fills the product's entry of its category array with its template or the category
  // default. Shows the configurator loading indicator once and hides it once, however the
  // load ends.
  engine::Task LoadPartAsync(std::shared_ptr<Product> part, std::function<void()> callback = {});
  // Loads `prod`'s bundle and calls `callback` exactly once with the product's template or
  // `defaultProd`.
  engine::Task LoadPartInNewWay(std::shared_ptr<Product> prod,
                                engine::Ptr<engine::Node> defaultProd,
                                std::function<void(engine::Ptr<engine::Node>)> callback);

  engine::Ptr<engine::Node> GetDefaultPart(const Product& p) const;
  void SetArrayValue(const Product& p, int index, engine::Ptr<engine::Node> prefab);
  void AddToLoadedpaths(const std::string& part, const std::string& path);
  void UnloadPreviousPartIfloaded(const std::string& part);
  // The array of a product's category; null for complete scooters and unknown categories.
  std::vector<engine::Ptr<engine::Node>>* ArrayOf(const Product& p);

  // Diagnostic: logs the assets of each named bundle that are not product models.
  engine::Task CheckABForExcessiveItems(std::vector<std::string> paths);
  // Loads asset `assetName` of bundle `assetBundleName` and places a copy in the scene.
  engine::Task InstantiateGameObjectAsync(std::string assetBundleName, std::string assetName);
  // Loads asset `assetName` of bundle `assetBundleName`; `index` is not read.
  engine::Task LoadGameObjectAsync(std::string assetBundleName, std::string assetName, int index);

  void Fields(engine::FieldVisitor& v) override;

 private:
  // The model template of a bundle asset by name, through the bundle loader; null when the
  // bundle or the asset cannot be had.
  engine::Task LoadModelAsset(std::string assetBundleName, std::string assetName,
                              engine::Ptr<engine::Node>* out);

  bool initialized_ = false;
  std::map<std::string, std::string> loadPaths_;  // bundle name -> the path it was loaded by
  static inline LoadManager* mInstance = nullptr;
};

}  // namespace scooter
