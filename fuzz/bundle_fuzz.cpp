// Downloaded asset bundles (zip archives) and the bundle manifest: open, list, read every
// entry; the manifest text as the manifest bundle holds it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/AssetBundleManifest.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    engine::Log::SetEcho(false);
    // Small limits keep a claimed huge entry from costing the run its memory.
    engine::AssetBundle::SetLimits({1u << 20, 8u << 20, 256});
    return true;
  }();
  (void)once;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto manifest = engine::AssetBundleManifest::Parse(bytes)) {
    for (auto& name : manifest->GetAllAssetBundles()) (void)manifest->GetAssetBundleHash(name);
    (void)manifest->ToText();
  }
  std::string error;
  auto bundle = engine::AssetBundle::LoadFromMemory(std::move(bytes), "fuzz", &error);
  if (!bundle) return 0;
  for (auto& name : bundle->GetAllAssetNames()) {
    (void)bundle->Contains(name);
    (void)bundle->ReadBytes(name);
  }
  bundle->Unload(true);
  return 0;
}
