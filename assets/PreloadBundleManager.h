#pragma once

#include <string>
#include <vector>

#include "assets/BundlePack.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace scooter {

// Developer tool: the D key copies the bundles of the first configured pack, each with its
// ".manifest" file, from the asset server into the device's bundle store, where the bundle
// loader then finds them before the network.
class PreloadBundleManager : public engine::Component {
  ENGINE_COMPONENT(PreloadBundleManager)
 public:
  std::vector<BundlePack> bundlePacks;

  engine::Task DownloadBundlePack(BundlePack bp);
  engine::Task DownloadFile(std::string relativePath, bool manifest);
  bool downloading() const { return downloading_; }

  // A bundle name from the catalogue that stays inside the bundle store: relative, without
  // ".." or empty segments.
  static bool IsSafeRelativePath(const std::string& relativePath);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  bool downloading_ = false;
};

}  // namespace scooter
