#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundles/Hash128.h"

namespace engine {

// The bundle manifest: every bundle of the store by name with its content hash. It travels as
// the asset "AssetBundleManifest" of the manifest bundle, as text:
//   ScooterAssetBundleManifest 1
//   <32 hex digits><tab><bundle name>      one line per bundle, sorted by name
class AssetBundleManifest {
 public:
  static constexpr const char* kAssetName = "AssetBundleManifest";

  // Nothing when the text is not a manifest; `error` says where.
  static std::optional<AssetBundleManifest> Parse(std::string_view text,
                                                  std::string* error = nullptr);
  std::string ToText() const;

  // Names are kept in lower case, as the store names its bundles.
  void Set(std::string_view bundleName, const Hash128& hash);
  // All zeros for a name the manifest does not list.
  Hash128 GetAssetBundleHash(std::string_view bundleName) const;
  std::vector<std::string> GetAllAssetBundles() const;  // sorted

 private:
  std::map<std::string, Hash128> hashes_;
};

}  // namespace engine
