#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/bundles/Hash128.h"

namespace engine {

// An opened asset bundle: a zip archive of named assets (models, pictures, template files,
// the manifest). Every entry is checked when the bundle opens: names that would leave the
// bundle's folder ("../x", "/x", "C:x", "a\\b"), entries over the size limits, encrypted or
// damaged data and archives that are no zip are refused with an error; such a bundle never
// opens, so nothing of it is ever extracted.
//
// Typed assets come out through extractors registered per C++ type (RegisterKind). What a
// bundle extracted belongs to it: Unload(true) destroys it (handles to engine objects read
// null afterwards), Unload(false) or destroying the bundle keeps it alive for the rest of the
// run, as templates already taken from a closed bundle must stay usable.
class AssetBundle {
 public:
  struct Limits {
    std::uint64_t maxEntryBytes = 256ull << 20;  // one asset, uncompressed
    std::uint64_t maxTotalBytes = 1ull << 30;    // the whole bundle, uncompressed
    std::size_t maxEntries = 4096;
  };
  static const Limits& limits();
  static void SetLimits(const Limits& limits);
  // The largest bundle file worth downloading: the whole bundle at its limit and the
  // archive's own records.
  static std::uint64_t MaxDownloadBytes() { return limits().maxTotalBytes + (16u << 20); }

  // Null when the bytes are not a readable bundle; `error` says why.
  static std::unique_ptr<AssetBundle> LoadFromMemory(std::string bytes, std::string name,
                                                     std::string* error = nullptr);
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path,
                                                   std::string* error = nullptr);
  ~AssetBundle();
  AssetBundle(const AssetBundle&) = delete;
  AssetBundle& operator=(const AssetBundle&) = delete;

  const std::string& name() const { return name_; }
  // The hash of the bundle's assets (names and bytes), whatever the archive's own layout.
  const Hash128& contentHash() const { return contentHash_; }

  // The entry names (folders as "a/b.glb"), sorted; empty once unloaded.
  std::vector<std::string> GetAllAssetNames() const;
  // An asset by its entry name, its file name or its file name without extension, any case.
  bool Contains(std::string_view name) const;
  // The stored bytes of an asset; nothing when absent or unreadable (logged).
  std::optional<std::string> ReadBytes(std::string_view name) const;

  // Makes assets of type T extractable: `extract` gets the bundle and the entry name and
  // returns the asset, or null with `error` set. Entries are matched by extension (lower
  // case, without the dot; "" for names without one); an empty list takes any entry.
  template <class T>
  using Extractor =
      std::function<std::unique_ptr<T>(const AssetBundle&, const std::string&, std::string&)>;
  template <class T>
  static void RegisterKind(std::vector<std::string> extensions, Extractor<T> extract);

  // The asset `name` of type T, extracted once and owned by the bundle; null when absent, of
  // no registered kind, or when extraction failed (logged).
  template <class T>
  T* LoadAsset(std::string_view name);

  // Closes the archive; with `unloadAllLoadedObjects` destroys what was extracted from it.
  void Unload(bool unloadAllLoadedObjects);
  bool isLoaded() const { return archive_ != nullptr; }
  std::size_t loadedAssetCount() const { return loaded_.size(); }

 private:
  struct Archive;
  struct Kind {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<void>(const AssetBundle&, const std::string&, std::string&)>
        extract;
  };
  struct Loaded {
    std::type_index type;
    std::string entry;
    std::shared_ptr<void> object;
  };

  AssetBundle() = default;
  static std::map<std::type_index, Kind>& Kinds();
  static void AddKind(std::type_index type, Kind kind);
  void* LoadTyped(std::type_index type, std::string_view name);
  // The entry `name` designates among those with one of `extensions` (any when empty).
  std::optional<std::string> FindEntry(std::string_view name,
                                       const std::vector<std::string>* extensions) const;

  std::string name_;
  Hash128 contentHash_;
  std::unique_ptr<Archive> archive_;
  std::vector<Loaded> loaded_;
};

template <class T>
void AssetBundle::RegisterKind(std::vector<std::string> extensions, Extractor<T> extract) {
  Kind kind;
  kind.extensions = std::move(extensions);
  kind.extract = [extract = std::move(extract)](const AssetBundle& b, const std::string& entry,
                                                std::string& error) -> std::shared_ptr<void> {
    std::unique_ptr<T> asset = extract(b, entry, error);
    return std::shared_ptr<T>(std::move(asset));
  };
  AddKind(std::type_index(typeid(T)), std::move(kind));
}

template <class T>
T* AssetBundle::LoadAsset(std::string_view name) {
  return static_cast<T*>(LoadTyped(std::type_index(typeid(T)), name));
}

}  // namespace engine
