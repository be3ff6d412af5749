#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/bundles/Hash128.h"

namespace engine {

// The versioned download cache: downloaded bundles kept by cache name and content hash in
// the persistent-data folder, so they survive restarts. A bundle is served from here only for
// exactly the name and hash it was stored under; storing a new hash for a name drops the
// older copies of that name.
//
// Layout: <root>/<cache name, percent-encoded>/<hash as 32 hex digits>
class BundleCache {
 public:
  // <persistent-data folder>/BundleCache unless set.
  static std::string root();
  static void SetRoot(std::string folder);

  static std::string PathOf(std::string_view cacheName, const Hash128& hash);
  static bool IsCached(std::string_view cacheName, const Hash128& hash);
  static std::optional<std::string> Load(std::string_view cacheName, const Hash128& hash);
  static bool Store(std::string_view cacheName, const Hash128& hash, std::string_view bytes);
  static void Remove(std::string_view cacheName);
  static void ClearAll();

  // The folder name of a cache name: everything but letters, digits, "-" and "_" as %XX.
  static std::string EncodeName(std::string_view cacheName);
};

}  // namespace engine
