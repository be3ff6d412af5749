/*
 * Downloads or opens asset bundles, registers each success under the exact path it was loaded from
 * and hands the bundle to a callback. Init loads the manifest bundle first, because its hashes let
 * later loads use the cache on disk; without it they go straight to the path. Load looks in the
 * registry, then for a running download of the same path, and only then sends a request of its
 * own. The state sits in one static LoaderState shared by all callers.
 */
#include "assets/AssetBundleLoader.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include "assets/ModelTemplate.h"
#include "engine/bundles/BundleRequest.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/device/Settings.h"

namespace scooter {

using engine::Log;

namespace {

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

// A download of one path in flight, shared with later loads of the same path.
struct AssetBundleLoader::Pending {
  bool done = false;
  bool ok = false;
  bool abandoned = false;  // the loading task ended before the download did
  float progress = 0;
  std::string error;
};

namespace {

struct LoaderState {
  std::optional<engine::AssetBundleManifest> manifest;
  std::vector<AssetBundleLoader::AssetBundleRef> refs;
  // Holds Pending records as void, since that type is private to AssetBundleLoader and cannot be
  // named here; Load casts them back.
  std::map<std::string, std::shared_ptr<void>> pending;
};

LoaderState& State() {
  static LoaderState s;
  return s;
}

}  // namespace

std::string AssetBundleLoader::ASSET_BUNDLE_URL() {
  std::string host = engine::Settings::Get(engine::Settings::kProductionServer);
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host + kBundleStorePath;
}

const engine::AssetBundleManifest* AssetBundleLoader::AssetBundleManifest() {
  auto& m = State().manifest;
  return m ? &*m : nullptr;
}

// Only the asset name is lowered, not the platform folder: "Decks/Blue" ends as
// "/Android/decks/blue". Init passes false because the manifest bundle is stored as
// "Android/Android".
std::string AssetBundleLoader::GetAssetBundleURL(const std::string& assetName,
                                                 bool lowercaseStyle) {
  return ASSET_BUNDLE_URL() + "/" + GetPlatform() + "/" +
         (lowercaseStyle ? engine::Strings::AsciiLower(assetName) : assetName);
}

std::string AssetBundleLoader::GetLocalAssetBundlePath(const std::string& relativePath) {
  return engine::Files::Combine(engine::Application::persistentDataPath(), "ab", relativePath);
}

std::string AssetBundleLoader::GetFastestPath(const std::string& relPath) {
  std::string local = GetLocalAssetBundlePath(relPath);
  if (engine::Files::Exists(local)) return local;
  return GetAssetBundleURL(relPath, true);
}

namespace {
// The relative name of a path of the local store, or nothing.
std::optional<std::string> LocalRelativeName(const std::string& p) {
  std::string folder = AssetBundleLoader::GetLocalAssetBundlePath("");
  // The closing slash keeps a sibling folder such as "ab2" from matching, and the bare folder
  // itself gives no name.
  if (folder.empty() || folder.back() != '/') folder += '/';
  if (!StartsWith(p, folder) || p.size() == folder.size()) return std::nullopt;
  return p.substr(folder.size());
}
}  // namespace

// Remote paths are cut after the store root and keep their case; local ones are rebuilt in lower
// case, so "Decks/Blue" in the local store gives "/Android/decks/blue".
std::string AssetBundleLoader::GetRelativeAssetBundlePath(const std::string& p) {
  std::string root = ASSET_BUNDLE_URL();
  if (StartsWith(p, root)) return p.substr(root.size());
  // A local copy shares the cache name of its remote twin.
  if (auto rel = LocalRelativeName(p))
    return "/" + GetPlatform() + "/" + engine::Strings::AsciiLower(*rel);
  return "";
}

std::string AssetBundleLoader::GetAssetBundleNameFromPath(const std::string& p) {
  size_t slash = p.rfind('/');
  return engine::Strings::AsciiLower(slash == std::string::npos ? p : p.substr(slash + 1));
}

std::string AssetBundleLoader::GetManifestName(const std::string& path) {
  std::string remote = ASSET_BUNDLE_URL() + "/" + GetPlatform() + "/";
  if (StartsWith(path, remote)) return engine::Strings::AsciiLower(path.substr(remote.size()));
  if (auto rel = LocalRelativeName(path)) return engine::Strings::AsciiLower(*rel);
  return "";
}

// Ending does not mean success: the manifest may still be null. With a runner the load is a task
// of that component, otherwise it runs inside the caller's own task.
engine::Task AssetBundleLoader::Init(engine::Component* runner) {
  ModelTemplate::RegisterKind();
  std::string url = GetAssetBundleURL(GetPlatform(), false);
  if (!runner) {
    engine::Task load = LoadManifest(url, &AssetBundleLoader::SetAssetbundleManifest);
    co_await load;
    co_return;
  }
  engine::TaskHandle loading =
      runner->StartTask(LoadManifest(url, &AssetBundleLoader::SetAssetbundleManifest));
  co_await loading;
}

void AssetBundleLoader::SetAssetbundleManifest(engine::AssetBundle* ab) {
  auto* m = ab ? ab->LoadAsset<engine::AssetBundleManifest>(engine::AssetBundleManifest::kAssetName)
               : nullptr;
  if (!m) {
    Log::Error("AssetBundleLoader: the manifest bundle holds no AssetBundleManifest");
    return;
  }
  // Stores a copy, so pointers from AssetBundleManifest() lead into State() and not to the
  // bundle's asset.
  State().manifest = *m;
}

// Passes no error callback: a failure is only logged, the callback is not run, and a manifest set
// earlier stays.
engine::Task AssetBundleLoader::LoadManifest(std::string path, BundleCallback callback) {
  return Load(std::move(path), std::move(callback), {}, {}, true);
}

engine::Task AssetBundleLoader::LoadAssetBundleCoroutine(std::string path, BundleCallback callback,
                                                         ErrorCallback onError,
                                                         ProgressCallback progress) {
  return Load(std::move(path), std::move(callback), std::move(onError), std::move(progress), false);
}

engine::Task AssetBundleLoader::Load(std::string path, BundleCallback callback,
                                     ErrorCallback onError, ProgressCallback progress,
                                     bool manifest) {
  ModelTemplate::RegisterKind();
  std::string cacheName;
  engine::Hash128 hash;
  if (!manifest) {
    // Without a manifest (its download failed) bundles still load, only not through the cache.
    std::string name = GetManifestName(path);
    if (const auto* m = AssetBundleManifest(); m && !name.empty()) {
      hash = m->GetAssetBundleHash(name);
      cacheName = GetRelativeAssetBundlePath(path);
    }
  }
  // The map is part of a static object, so this reference stays valid across every co_await below.
  auto& pending = State().pending;

  for (;;) {
    if (AssetBundleRef* ref = FindRef(path)) {
      // The callback may load or unload bundles and so move the vector's elements; ref is not
      // touched after it.
      if (callback) callback(ref->assetBundle.get());
      co_await engine::NextFrame{};
      co_return;
    }

    // The same path already downloading: wait for that download instead of a second one.
    if (auto it = pending.find(path); it != pending.end()) {
      auto first = std::static_pointer_cast<Pending>(it->second);
      while (!first->done) {
        if (progress) progress(first->progress);
        co_await engine::NextFrame{};
      }
      // Starts over: the first waiting load to get here finds neither entry nor record and
      // downloads for itself, and the others then wait for that one.
      if (first->abandoned) continue;
      if (!first->ok) {
        if (onError) onError(first->error);
        co_return;
      }
      continue;  // registered now: served as above
    }

    auto mine = std::make_shared<Pending>();
    pending[path] = mine;
    // Ends the shared record however this task ends, so waiting loads never hang.
    struct Finish {
      std::string path;
      std::shared_ptr<Pending> p;
      void operator()(bool ok, std::string error = "") {
        if (p->done) return;
        p->ok = ok;
        p->error = std::move(error);
        p->done = true;
        auto& map = State().pending;
        // Erases only its own record: after Reset another load may have put a new one under the
        // same path.
        if (auto it = map.find(path); it != map.end() && it->second == p) map.erase(it);
      }
      // Runs also when the task is destroyed at a co_await, for example because its component went
      // away.
      ~Finish() {
        if (!p->done) {
          p->abandoned = true;
          (*this)(false, "abandoned");
        }
      }
    } finish{path, mine};

    // Caching needs both a name and a content hash. Manifest loads leave the name empty, so they
    // bypass the cache.
    engine::BundleRequest request = cacheName.empty() || hash.IsZero()
                                        ? engine::BundleRequest::Get(path)
                                        : engine::BundleRequest::Get(path, cacheName, hash);
    request.Send();
    while (!request.isDone()) {
      mine->progress = request.downloadProgress();
      if (progress) progress(mine->progress);
      co_await engine::NextFrame{};
    }

    std::unique_ptr<engine::AssetBundle> bundle;
    if (!request.Failed()) bundle = request.TakeBundle();
    if (!bundle) {
      std::string error = request.error().empty() ? "no bundle in " + path : request.error();
      if (!manifest) Log::Error(request.url());
      Log::Error(error);
      // Closes the record before onError runs, so the handler can start a new load of this path.
      finish(false, error);
      if (onError) onError(error);
      co_return;
    }

    AssetBundleRef ref(path, 0);
    ref.assetBundle = std::move(bundle);
    // Taken before ref is moved into the registry, which leaves its own pointer empty.
    engine::AssetBundle* opened = ref.assetBundle.get();
    State().refs.push_back(std::move(ref));
    // Must follow the push_back: waiting loads go back to FindRef and expect the entry there.
    finish(true);
    if (callback) callback(opened);
    co_return;
  }
}

// Compares last path parts only, so "Decks/Blue" is found as "blue" and not by its full name; with
// equal names the bundle registered first wins.
engine::AssetBundle* AssetBundleLoader::GetAssetBunldeByName(const std::string& name) {
  std::string wanted = engine::Strings::AsciiLower(name);
  for (auto& ref : State().refs)
    if (GetAssetBundleNameFromPath(ref.url) == wanted) return ref.assetBundle.get();
  return nullptr;
}

void AssetBundleLoader::UnloadAssetBundle(const std::string& path, bool unloadLoadedObjects) {
  auto& refs = State().refs;
  auto it = std::find_if(refs.begin(), refs.end(), [&](auto& r) { return r.url == path; });
  if (it == refs.end()) return;
  if (it->assetBundle) it->assetBundle->Unload(unloadLoadedObjects);
  refs.erase(it);
}

void AssetBundleLoader::UnloadAllAssetBundles(bool unloadLoadedObjects) {
  // Copies the keys first, because UnloadAssetBundle erases from the vector being listed.
  std::vector<std::string> keys;
  for (auto& r : State().refs) keys.push_back(r.url);
  // The manifest bundle's last path part is "Android", lowered here, so it stays registered.
  for (const auto& key : keys)
    if (GetAssetBundleNameFromPath(key) != "android") UnloadAssetBundle(key, unloadLoadedObjects);
}

std::vector<AssetBundleLoader::AssetBundleRef>& AssetBundleLoader::dictAssetBundleRefs() {
  return State().refs;
}

AssetBundleLoader::AssetBundleRef* AssetBundleLoader::FindRef(const std::string& path) {
  for (auto& r : State().refs)
    if (r.url == path) return &r;
  return nullptr;
}

void AssetBundleLoader::Reset() {
  auto& s = State();
  for (auto& r : s.refs)
    if (r.assetBundle) r.assetBundle->Unload(true);
  s.refs.clear();
  s.manifest.reset();
  s.pending.clear();
}

}  // namespace scooter
