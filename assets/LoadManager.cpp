/*
 * Fills the per-category template arrays, one slot per catalogue product, from packaged resources
 * or asset bundles, with the category default as fallback. LoadPartAsync leads the way: it unloads
 * the category's previous bundle, finds slot and default, then stores the default, a packaged
 * model or the outcome of LoadPartInNewWay. Init has to size the arrays first, or results find no
 * slot. loadPaths_ and loadedParts carry the path a bundle was loaded by from one load to the
 * unload that precedes the next.
 */
#include "assets/LoadManager.h"

#include <chrono>

#include "assets/ABProductData.h"
#include "assets/AssetBundleLoader.h"
#include "assets/AssetTypes.h"
#include "assets/ModelTemplate.h"
#include "catalogue/CatMap.h"
#include "catalogue/PartCategories.h"
#include "catalogue/Product.h"
#include "catalogue/ServerAPI.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Files.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/Resources.h"
#include "ui/UIManager.h"

namespace scooter {

using engine::Log;
using engine::Node;
using engine::Ptr;

LoadManager::LoadManager() {
  mInstance = this;
  AssetTypes::Register();
}

LoadManager::~LoadManager() {
  // A manager created later has already taken over mInstance, and destroying the older one must
  // not clear it.
  if (mInstance == this) mInstance = nullptr;
}

void LoadManager::Fields(engine::FieldVisitor& v) {
  v("defaultDeck", defaultDeck);
  v("defaultFork", defaultFork);
  v("defaultWheel", defaultWheel);
  v("defaultHeadset", defaultHeadset);
  v("defaultClamp", defaultClamp);
  v("defaultHandlebar", defaultHandlebar);
  v("defaultGrips", defaultGrips);
  v("defaultGriptape", defaultGriptape);
}

engine::Task LoadManager::Initialize() {
  Log::Info("LoadManager.Initialize()");
  engine::Task init = AssetBundleLoader::Init(this);
  co_await init;
}

void LoadManager::Init() {
  ServerAPI* api = ServerAPI::Instance();
  // Rows without an array are passed over. A category listing 12 products gets 12 null slots, so a
  // product's position in its list is also its slot. Without a ServerAPI the arrays get no slots.
  // Templates stored earlier are dropped.
  for (const PartCategory& row : PartCategories::All())
    if (row.prefabs) this->*row.prefabs = std::vector<Ptr<Node>>(api ? (api->*row.list).size() : 0);
  initialized_ = true;
}

namespace {

// The template a product model offers, or null when it carries no ABProductData.
Ptr<Node> ProductPrefabOf(const Node* model) {
  if (!model) return nullptr;
  auto* data = model->GetComponent<ABProductData>();
  return data ? data->productPrefab : nullptr;
}

// One show of the configurator indicator, hidden once: by Hide(), or when the load's task
// ends some other way (its component destroyed), so the indicator never stays up.
class IndicatorHold {
 public:
  // Without a UIManager shown_ stays empty and Hide does nothing.
  IndicatorHold() {
    if (UIManager* ui = UIManager::Instance()) {
      ui->ShowLoadingBarForConfigurator();
      shown_ = ui;
    }
  }
  // A copy would hide the same indicator a second time.
  IndicatorHold(const IndicatorHold&) = delete;
  IndicatorHold& operator=(const IndicatorHold&) = delete;
  ~IndicatorHold() { Hide(); }
  void Hide() {
    if (!shown_) return;
    shown_->HideLoadingBarConfigurator();
    // Emptied so that an early Hide followed by the destructor hides only once.
    shown_.reset();
  }

 private:
  Ptr<UIManager> shown_;
};

}  // namespace

engine::Task LoadManager::LoadPartAsync(std::shared_ptr<Product> part,
                                        std::function<void()> callback) {
  // Shared because onTemplate below goes into a std::function, which needs a copyable capture, and
  // IndicatorHold cannot be copied. The indicator is hidden at the latest when the last owner is
  // gone.
  auto hold = std::make_shared<IndicatorHold>();
  if (!part) {
    Log::Error("LoadManager.LoadPartAsync: no product");
    if (callback) callback();
    co_return;
  }
  std::string word = CatMap::HasId(part->category) ? CatMap::ToString(part->category) : "";
  // Done before the source of the new model is known, so a part without a bundle of its own also
  // unloads the category's previous one.
  if (!word.empty()) UnloadPreviousPartIfloaded(word);

  Ptr<Node> defaultPart = GetDefaultPart(*part);
  // With no ServerAPI the index is -1, which SetArrayValue ignores; the callback still runs.
  int index = ServerAPI::Instance()
                  ? ServerAPI::Instance()->GetProductFromCategoryIndex(part->id, part->category)
                  : -1;

  if (!part->hasModel) {
    SetArrayValue(*part, index, defaultPart);
    if (callback) callback();
    hold->Hide();
    co_return;
  }

  std::string resourcePath = "prefabs/" + part->assetBundle + "/product";
  // Either file is enough. A bundle named "deck_a" is looked for as prefabs/deck_a/product.json,
  // then as product.glb.
  bool packaged = engine::Files::Exists(engine::Resources::FullPath(resourcePath, ".json")) ||
                  engine::Files::Exists(engine::Resources::FullPath(resourcePath, ".glb"));
  if (packaged) {
    // LoadTemplate is called without suspending, so the frame given up here leaves room for the
    // indicator to be drawn first.
    co_await engine::NextFrame{};
    Ptr<Node> prefab = ProductPrefabOf(engine::Resources::LoadTemplate(resourcePath));
    if (!prefab) {
      Log::Warning("LoadManager: packaged model " + resourcePath +
                   " carries no ABProductData; the default model stands in");
      prefab = defaultPart;
    }
    SetArrayValue(*part, index, prefab);
    if (callback) callback();
    hold->Hide();
    co_return;
  }

  std::shared_ptr<Product> p = part;
  // Captures by value, so product, callback and indicator live as long as the function does. The
  // slot is filled before the callback runs, so the callback can already read the template; the
  // indicator goes last.
  std::function<void(Ptr<Node>)> onTemplate = [this, p, index, word, callback, hold](Ptr<Node> t) {
    SetArrayValue(*p, index, t);
    if (!word.empty()) AddToLoadedpaths(word, p->assetBundle);
    if (callback) callback();
    hold->Hide();
  };
  engine::Task load = LoadPartInNewWay(part, defaultPart, std::move(onTemplate));
  co_await load;
}

engine::Task LoadManager::LoadPartInNewWay(std::shared_ptr<Product> prod, Ptr<Node> defaultProd,
                                           std::function<void(Ptr<Node>)> callback) {
  if (!prod) {
    if (callback) callback(defaultProd);
    co_return;
  }
  std::string path = AssetBundleLoader::GetFastestPath(prod->assetBundle);
  // Remembered before the load so that AddToLoadedpaths records this very path instead of working
  // it out again.
  loadPaths_[prod->assetBundle] = path;
  bool called = false;
  // Captures locals of this coroutine by reference, as do the two callbacks below. That holds
  // because the load is awaited here, before those locals end.
  auto once = [&](Ptr<Node> t) {
    if (called) return;
    called = true;
    if (callback) callback(t);
  };
  std::string assetName = prod->assetName;
  // The default is used when the bundle, the asset or its ABProductData is absent; only the last
  // case is logged here, as the model itself did load.
  AssetBundleLoader::BundleCallback onBundle = [&](engine::AssetBundle* bundle) {
    auto* model = bundle ? bundle->LoadAsset<ModelTemplate>(assetName) : nullptr;
    Ptr<Node> prefab = model ? ProductPrefabOf(model->root.get()) : nullptr;
    if (model && !prefab)
      Log::Warning("LoadManager: model " + assetName + " of " + path +
                   " carries no ABProductData; the default model stands in");
    once(prefab ? prefab : defaultProd);
  };
  AssetBundleLoader::ErrorCallback onError = [&](const std::string&) { once(defaultProd); };
  engine::Task load =
      AssetBundleLoader::LoadAssetBundleCoroutine(path, std::move(onBundle), std::move(onError));
  co_await load;
  // Every load ends in one of the two; this only guards the contract.
  once(defaultProd);
}

// Only the part types have a default and an array: compression's array stays empty.
Ptr<Node> LoadManager::GetDefaultPart(const Product& p) const {
  const PartCategory* row = PartCategories::ById(p.category);
  return row && row->part && row->defaultPart ? this->*row->defaultPart : nullptr;
}

// Points at a member vector, so the pointer stays valid while the manager lives, even when Init
// replaces the contents.
std::vector<Ptr<Node>>* LoadManager::ArrayOf(const Product& p) {
  const PartCategory* row = PartCategories::ById(p.category);
  return row && row->part && row->prefabs ? &(this->*row->prefabs) : nullptr;
}

void LoadManager::SetArrayValue(const Product& p, int index, Ptr<Node> prefab) {
  auto* array = ArrayOf(p);
  if (!array) return;
  // With 5 slots, 0 to 4 are stored and 5 is dropped with a warning. A negative index means no
  // position was found and is dropped silently.
  if (index < 0 || index >= static_cast<int>(array->size())) {
    if (index >= 0)
      Log::Warning("LoadManager: no template slot " + std::to_string(index) + " for product " +
                   std::to_string(p.id) + " (arrays not sized by Init?)");
    return;
  }
  (*array)[index] = prefab;
}

// `path` is looked up as a bundle name; what gets stored is the path that bundle was loaded by,
// because the unload has to use the same key. A bundle with no remembered path gets a newly
// computed one.
void LoadManager::AddToLoadedpaths(const std::string& part, const std::string& path) {
  auto used = loadPaths_.find(path);
  loadedParts[part] =
      used != loadPaths_.end() ? used->second : AssetBundleLoader::GetFastestPath(path);
}

void LoadManager::UnloadPreviousPartIfloaded(const std::string& part) {
  auto it = loadedParts.find(part);
  if (it != loadedParts.end()) AssetBundleLoader::UnloadAssetBundle(it->second, false);
}

// The result is written through `out` after the load, so the pointer must outlive this task; both
// callers pass a local and await the task. No error callback is given: a failed load simply leaves
// the result null.
engine::Task LoadManager::LoadModelAsset(std::string assetBundleName, std::string assetName,
                                         Ptr<Node>* out) {
  *out = nullptr;
  Ptr<Node> found;
  AssetBundleLoader::BundleCallback onBundle = [&](engine::AssetBundle* bundle) {
    if (auto* model = bundle ? bundle->LoadAsset<ModelTemplate>(assetName) : nullptr)
      found = model->root.get();
  };
  engine::Task load = AssetBundleLoader::LoadAssetBundleCoroutine(
      AssetBundleLoader::GetFastestPath(assetBundleName), std::move(onBundle));
  co_await load;
  *out = found;
}

engine::Task LoadManager::CheckABForExcessiveItems(std::vector<std::string> paths) {
  for (size_t i = 0; i < paths.size(); ++i) {
    // The previous bundle is unloaded before the next is loaded. Its address is built with the
    // same arguments as for the load, so that both name the same bundle.
    if (i > 0)
      AssetBundleLoader::UnloadAssetBundle(
          AssetBundleLoader::GetAssetBundleURL(paths[i - 1], false), true);
    AssetBundleLoader::BundleCallback listExtras = [](engine::AssetBundle* bundle) {
      for (const auto& name : bundle->GetAllAssetNames())
        if (name.find("product") == std::string::npos) Log::Info(name);
    };
    engine::Task load = AssetBundleLoader::LoadAssetBundleCoroutine(
        AssetBundleLoader::GetAssetBundleURL(paths[i], false), std::move(listExtras));
    co_await load;
  }
}

engine::Task LoadManager::InstantiateGameObjectAsync(std::string assetBundleName,
                                                     std::string assetName) {
  double started = engine::Time::realtimeSinceStartup();
  Ptr<Node> model;
  engine::Task load = LoadModelAsset(assetBundleName, assetName, &model);
  co_await load;
  // A clone goes into the scene, so the bundle's own model stays unchanged for further copies.
  if (model && scene()) scene()->Adopt(engine::CloneTree(*model));
  // Wall time, including the frames spent waiting for the bundle and the cloning.
  double seconds = engine::Time::realtimeSinceStartup() - started;
  Log::Info(assetName + (model ? " was" : " was not") + " loaded successfully in " +
            std::to_string(seconds) + " seconds");
}

engine::Task LoadManager::LoadGameObjectAsync(std::string assetBundleName, std::string assetName,
                                              int /*index*/) {
  // Held only until the task ends: the model is neither stored nor placed in the scene.
  Ptr<Node> model;
  engine::Task load = LoadModelAsset(assetBundleName, assetName, &model);
  co_await load;
}

}  // namespace scooter
