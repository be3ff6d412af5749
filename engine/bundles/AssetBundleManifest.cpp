/*
 * Converts between the manifest's text and a sorted map from lower-case bundle name to content
 * hash. Parse passes each entry line to Set, and lookups fold names the same way, so case makes no
 * difference. ToText walks the map, so equal contents give equal text.
 */
#include "engine/bundles/AssetBundleManifest.h"

#include "engine/core/Strings.h"

namespace engine {

namespace {
constexpr std::string_view kHeader = "ScooterAssetBundleManifest 1";
}  // namespace

std::optional<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text,
                                                              std::string* error) {
  auto fail = [&](std::string why) -> std::optional<AssetBundleManifest> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  AssetBundleManifest m;
  std::size_t lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // For a last line without a newline, `end` is the text's size, so this steps past it and ends
    // the loop.
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNo;
    if (lineNo == 1) {
      if (line != kHeader) return fail("not a bundle manifest (line 1)");
      continue;
    }
    if (line.empty()) continue;
    std::size_t tab = line.find('\t');
    // The hash must fill exactly 32 characters before the first tab; a line without a tab gives
    // npos and is refused too. For "zz<tab>deck1" the tab is at 2, so no hash is parsed.
    auto hash = tab == 32 ? Hash128::Parse(line.substr(0, 32)) : std::nullopt;
    if (!hash || tab + 1 >= line.size()) return fail("bad manifest line " + std::to_string(lineNo));
    // A name listed twice keeps its last hash.
    m.Set(line.substr(tab + 1), *hash);
  }
  if (lineNo == 0) return fail("empty bundle manifest");
  return m;
}

std::string AssetBundleManifest::ToText() const {
  std::string out(kHeader);
  out.push_back('\n');
  for (auto& [name, hash] : hashes_) {
    out += hash.ToString();
    out.push_back('\t');
    out += name;
    out.push_back('\n');
  }
  return out;
}

void AssetBundleManifest::Set(std::string_view bundleName, const Hash128& hash) {
  hashes_[Strings::AsciiLower(bundleName)] = hash;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
  auto it = hashes_.find(Strings::AsciiLower(bundleName));
  return it == hashes_.end() ? Hash128() : it->second;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (auto& [name, hash] : hashes_) names.push_back(name);
  return names;
}

}  // namespace engine
