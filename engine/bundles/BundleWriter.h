#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bundles/Hash128.h"

namespace engine {

// Writes a bundle archive that depends only on its assets: entries sorted by name, one fixed
// timestamp (1980-01-01 00:00), fixed attributes and compression, so two builds from the same
// assets give the same bytes.
class BundleWriter {
 public:
  // False when the name is not a plain relative entry name or is already taken.
  bool Add(std::string_view name, std::string bytes);
  std::size_t size() const { return entries_.size(); }

  // The archive's bytes; nothing with `error` set when libzip fails.
  std::optional<std::string> Finish(std::string* error = nullptr) const;
  // The content hash AssetBundle::contentHash() gives for the finished bundle.
  Hash128 ContentHash() const;

 private:
  std::map<std::string, std::string> entries_;
};

}  // namespace engine
