#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace scooter {

// Turns catalogue products into the model templates of their parts: per category an array
// of templates parallel to the catalogue's sorted list, and one default template.
//
// In this build only the start-up side exists: Initialize (no bundle loader yet, so no
// manifest is loaded) and Init (the arrays sized from the catalogue).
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
  std::map<std::string, std::string> loadedParts;
  std::vector<engine::Ptr<engine::Node>> deckPrefabs;
  std::vector<engine::Ptr<engine::Node>> forkPrefabs;
  std::vector<engine::Ptr<engine::Node>> wheelPrefabs;
  std::vector<engine::Ptr<engine::Node>> headsetPrefabs;
  std::vector<engine::Ptr<engine::Node>> clampPrefabs;
  std::vector<engine::Ptr<engine::Node>> compressionPrefabs;
  std::vector<engine::Ptr<engine::Node>> handlebarPrefabs;
  std::vector<engine::Ptr<engine::Node>> gripPrefabs;
  std::vector<engine::Ptr<engine::Node>> griptapesPrefabs;

  // Prepares the asset-bundle source; ends when bundles can be loaded.
  engine::Task Initialize();
  // Sizes the nine template arrays from the catalogue's per-category lists (all entries
  // empty); a second call starts them over.
  void Init();
  bool initialized() const { return initialized_; }

  void Fields(engine::FieldVisitor& v) override;

 private:
  bool initialized_ = false;
  static inline LoadManager* mInstance = nullptr;
};

}  // namespace scooter
