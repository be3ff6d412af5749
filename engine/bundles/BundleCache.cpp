/*
 * Keeps bundle bytes on disk under the root, then the encoded name, then the hash, with no index
 * in memory: whether a copy exists is asked of the file system at each call. The root is one
 * process-wide setting that is read anew per call, so changing it leaves earlier copies behind in
 * the old folder. Lookup, load and store all refuse the all-zero hash.
 */
#include "engine/bundles/BundleCache.h"

#include <cctype>
#include <filesystem>

#include "engine/bundles/AssetBundle.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"

namespace engine {

namespace {
std::string& RootSetting() {
  static std::string root;
  return root;
}
}  // namespace

std::string BundleCache::root() {
  if (!RootSetting().empty()) return RootSetting();
  return Files::Combine(Application::persistentDataPath(), "BundleCache");
}

void BundleCache::SetRoot(std::string folder) { RootSetting() = std::move(folder); }

std::string BundleCache::EncodeName(std::string_view cacheName) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : cacheName) {
    if (std::isalnum(c) || c == '-' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high four bits come first: '/' is 0x2F, so digits 2 and 15 give "%2F".
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  // A '%' inside a name becomes "%25", so the bare "%" of the empty name clashes with no other.
  return out.empty() ? "%" : out;
}

std::string BundleCache::PathOf(std::string_view cacheName, const Hash128& hash) {
  return Files::Combine(root(), EncodeName(cacheName), hash.ToString());
}

bool BundleCache::IsCached(std::string_view cacheName, const Hash128& hash) {
  return !hash.IsZero() && Files::Exists(PathOf(cacheName, hash));
}

std::optional<std::string> BundleCache::Load(std::string_view cacheName, const Hash128& hash) {
  if (hash.IsZero()) return std::nullopt;
  return Files::ReadAllBytes(PathOf(cacheName, hash),
                             static_cast<size_t>(AssetBundle::limits().maxTotalBytes));
}

bool BundleCache::Store(std::string_view cacheName, const Hash128& hash, std::string_view bytes) {
  if (hash.IsZero()) return false;
  std::string folder = Files::Combine(root(), EncodeName(cacheName));
  std::string keep = hash.ToString();
  if (!Files::CreateDirectory(folder) ||
      !Files::WriteAllBytes(Files::Combine(folder, keep), bytes)) {
    Log::Warning("Bundle cache: could not store " + std::string(cacheName));
    return false;
  }
  // Older hashes go only after the new copy is written, so a failed write leaves them in place.
  // Errors in this cleanup do not change the result.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().filename() != keep) std::filesystem::remove_all(e.path(), ec);
  return true;
}

void BundleCache::Remove(std::string_view cacheName) {
  std::error_code ec;
  std::filesystem::remove_all(Files::Combine(root(), EncodeName(cacheName)), ec);
}

void BundleCache::ClearAll() {
  std::error_code ec;
  std::filesystem::remove_all(root(), ec);
}

}  // namespace engine
