#include "assets/LoadManager.h"

#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

using engine::Log;

LoadManager::LoadManager() { mInstance = this; }

LoadManager::~LoadManager() {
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
}

engine::Task LoadManager::Initialize() {
  Log::Info("LoadManager.Initialize()");
  Log::Warning(
      "LoadManager.Initialize(): there is no asset bundle loader in this build; no bundle "
      "manifest is loaded");
  co_return;
}

void LoadManager::Init() {
  ServerAPI* api = ServerAPI::Instance();
  auto sized = [](const std::vector<std::shared_ptr<Product>>* list) {
    return std::vector<engine::Ptr<engine::Node>>(list ? list->size() : 0);
  };
  deckPrefabs = sized(api ? &api->allDecks : nullptr);
  forkPrefabs = sized(api ? &api->allForks : nullptr);
  wheelPrefabs = sized(api ? &api->allWheels : nullptr);
  headsetPrefabs = sized(api ? &api->allHeadsets : nullptr);
  clampPrefabs = sized(api ? &api->allClamps : nullptr);
  compressionPrefabs = sized(api ? &api->allCompression : nullptr);
  handlebarPrefabs = sized(api ? &api->allHandlebars : nullptr);
  gripPrefabs = sized(api ? &api->allGrips : nullptr);
  griptapesPrefabs = sized(api ? &api->allGriptapes : nullptr);
  initialized_ = true;
}

}  // namespace scooter
