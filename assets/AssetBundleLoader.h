#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace scooter {

// Fetches asset bundles from the asset server or the device's bundle store, keeps every
// loaded bundle in a registry keyed by the path it was loaded from, and holds the manifest of
// content hashes. A class-wide service: no instance, every operation callable from anywhere;
// its long operations are tasks the caller runs.
//
// Every bundle load ends in exactly one of `callback` (with a usable bundle) or `onError`.
class AssetBundleLoader {
 public:
  // One loaded bundle.
  struct AssetBundleRef {
    std::string url;  // the load path, the registry key
    int version = 0;
    std::shared_ptr<engine::AssetBundle> assetBundle;
    AssetBundleRef(std::string strUrlIn, int intVersionIn)
        : url(std::move(strUrlIn)), version(intVersionIn) {}
  };

  using BundleCallback = std::function<void(engine::AssetBundle*)>;
  using ErrorCallback = std::function<void(const std::string&)>;
  using ProgressCallback = std::function<void(float)>;

  // The bundle store's root on the asset server (its scheme and host are the
  // "production-server" setting), without a trailing "/".
  static std::string ASSET_BUNDLE_URL();
  static constexpr const char* kBundleStorePath = "/files/AB_2020/AssetBundles";
  static constexpr const char* PLATFORM_WIN = "StandaloneWindows";
  static constexpr const char* PLATFORM_WEBGL = "WebGL";
  static constexpr const char* PLATFORM_ANDROID = "Android";
  static constexpr const char* PLATFORM_IOS = "iOS";
  // The bundle folder of this build; every build of this app uses the Android bundles.
  static std::string GetPlatform() { return PLATFORM_ANDROID; }

  // Null until the manifest bundle has been loaded.
  static const engine::AssetBundleManifest* AssetBundleManifest();

  // --- address rules
  static std::string GetAssetBundleURL(const std::string& assetName, bool lowercaseStyle);
  static std::string GetLocalAssetBundlePath(const std::string& relativePath);
  // The local copy when there is one, else the remote address with the name in lower case.
  static std::string GetFastestPath(const std::string& relPath);
  // The name the download cache keeps a bundle under: "/Android/<name>" for a remote address;
  // a path of the local store gives the same name as its remote twin; empty for any other.
  static std::string GetRelativeAssetBundlePath(const std::string& p);
  static std::string GetAssetBundleNameFromPath(const std::string& p);
  // The manifest's name of the bundle at `path` (lower case); empty when `path` is neither a
  // remote address of the store nor a path of the local store.
  static std::string GetManifestName(const std::string& path);

  // --- loading and registry
  // Loads the manifest on `runner`; ends when that load has ended.
  static engine::Task Init(engine::Component* runner);
  static void SetAssetbundleManifest(engine::AssetBundle* ab);
  static engine::Task LoadManifest(std::string path, BundleCallback callback);
  static engine::Task LoadAssetBundleCoroutine(std::string path, BundleCallback callback,
                                               ErrorCallback onError = {},
                                               ProgressCallback progress = {});
  static engine::AssetBundle* GetAssetBunldeByName(const std::string& name);
  static void UnloadAssetBundle(const std::string& path, bool unloadLoadedObjects);
  static void UnloadAllAssetBundles(bool unloadLoadedObjects);

  // The registry in insertion order (the order lookups by name walk it).
  static std::vector<AssetBundleRef>& dictAssetBundleRefs();
  static AssetBundleRef* FindRef(const std::string& path);
  // Forgets the manifest and the registry, unloading every bundle (for tests).
  static void Reset();

 private:
  struct Pending;
  static engine::Task Load(std::string path, BundleCallback callback, ErrorCallback onError,
                           ProgressCallback progress, bool manifest);
};

}  // namespace scooter
