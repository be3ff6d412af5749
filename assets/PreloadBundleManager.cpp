/*
 * Copies the bundles of the first configured pack from the asset server into the local bundle
 * store when D is pressed. Update starts DownloadBundlePack as a task, which picks the pack's
 * products from the catalogue and awaits DownloadFile for each bundle and then for its manifest.
 * downloading_ stays set for the whole run and keeps a second one from starting. A file that fails
 * is logged, and the run goes on with the next.
 */
#include "assets/PreloadBundleManager.h"

#include <algorithm>

#include "assets/AssetBundleLoader.h"
#include "catalogue/Product.h"
#include "catalogue/ServerAPI.h"
#include "engine/bundles/AssetBundle.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

using engine::Log;

void PreloadBundleManager::Fields(engine::FieldVisitor& v) { v("bundlePacks", bundlePacks); }

void PreloadBundleManager::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::D) || bundlePacks.empty()) return;
  // Two runs would write the same files at once.
  if (downloading_) {
    Log::Info("PreloadBundleManager: a pack is still downloading; D ignored");
    return;
  }
  StartTask(DownloadBundlePack(bundlePacks[0]));
}

bool PreloadBundleManager::IsSafeRelativePath(const std::string& relativePath) {
  if (relativePath.empty() || relativePath.front() == '/' ||
      relativePath.find('\\') != std::string::npos || relativePath.find('\0') != std::string::npos)
    return false;
  size_t start = 0;
  // `<=` lets a trailing slash be caught: for "a/" the second round starts at 2, the size, and
  // finds an empty segment. Whole segments are compared, so "c..d" passes.
  while (start <= relativePath.size()) {
    size_t slash = relativePath.find('/', start);
    std::string segment =
        relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

engine::Task PreloadBundleManager::DownloadBundlePack(BundlePack bp) {
  downloading_ = true;
  // Cleared however the run ends, also when the component goes away mid-download.
  struct Clear {
    // Refers to the component's member, so the coroutine frame must be destroyed while the
    // component still exists.
    bool& flag;
    ~Clear() { flag = false; }
  } clear{downloading_};

  std::vector<std::string> bundles;
  if (ServerAPI* api = ServerAPI::Instance()) {
    // Walking the catalogue instead of the ids gives catalogue order, and an id listed twice still
    // matches its product once. Names are collected before the first await, so later catalogue
    // changes do not disturb the loop.
    for (const auto& p : api->allProducts) {
      if (!p || p->assetBundle.empty()) continue;
      if (std::find(bp.pruductIDs.begin(), bp.pruductIDs.end(), p->id) == bp.pruductIDs.end())
        continue;
      bundles.push_back(p->assetBundle);
    }
  }
  for (const auto& name : bundles) {
    engine::Task bundle = DownloadFile(name, false);
    co_await bundle;
    engine::Task manifest = DownloadFile(name, true);
    co_await manifest;
  }
}

// The path is taken by value because the coroutine can outlive the caller's string.
engine::Task PreloadBundleManager::DownloadFile(std::string relativePath, bool manifest) {
  if (!IsSafeRelativePath(relativePath)) {
    Log::Error("PreloadBundleManager: bundle name \"" + relativePath +
               "\" would leave the bundle store; not downloaded");
    co_return;
  }
  const std::string suffix = manifest ? ".manifest" : "";
  // The local path keeps the catalogue's spelling while the address is lower-cased: "Decks/Blue"
  // is stored under that name but requested as "decks/blue".
  std::string localPath = AssetBundleLoader::GetLocalAssetBundlePath(relativePath) + suffix;
  Log::Info(localPath);
  std::string url = AssetBundleLoader::GetAssetBundleURL(relativePath, true) + suffix;

  // Written to a temporary file that takes the place of the local path only on success, so a
  // failed download never leaves something the bundle loader would take for a bundle.
  engine::HttpRequest request = engine::HttpRequest::Get(url);
  request.SetMaxBytes(manifest ? engine::Http::settings().maxAnswerBytes
                               : engine::AssetBundle::MaxDownloadBytes());
  request.DownloadToFile(localPath, true);
  co_await request;
  if (!request.Failed())
    Log::Info("File successfully downloaded and saved to " + localPath);
  else
    Log::Error(request.error());
}

}  // namespace scooter
