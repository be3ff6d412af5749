/*
 * Builds a bundle store in two passes. The first walks the source tree and groups files by
 * lower-case folder and file name, refusing clashes before anything is written. The second packs
 * each group with BundleWriter, writes the archive with its .manifest text, and records its
 * content hash in an AssetBundleManifest. That manifest is packed last, into the bundle named
 * after the platform.
 */
#include "engine/bundles/BundleBuilder.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

#include "engine/bundles/AssetBundleManifest.h"
#include "engine/bundles/BundleWriter.h"
#include "engine/core/Strings.h"
#include "engine/device/Files.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

bool Hidden(const fs::path& p) {
  std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
}

bool PlainText(const std::string& name) {
  // Names go into line-based manifests, where a newline or tab would break the format. The
  // unsigned type lets bytes from 0x80 up, as in UTF-8 names, pass instead of comparing as
  // negative.
  for (unsigned char c : name)
    if (c < 0x20) return false;
  return true;
}

std::string ManifestText(const std::string& name, const Hash128& hash, std::size_t bytes,
                         const std::string& listTitle, const std::vector<std::string>& list) {
  std::string out = "ManifestFileVersion: 1\n";
  out += "Bundle: " + name + "\n";
  out += "Hash: " + hash.ToString() + "\n";
  out += "Size: " + std::to_string(bytes) + "\n";
  out += listTitle + ":\n";
  for (auto& item : list) out += "- " + item + "\n";
  return out;
}

}  // namespace

bool BundleBuilder::Build(const std::string& sourceFolder, const std::string& outputFolder,
                          const Options& options, Report* report, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  Report local;
  // Entries are appended without clearing, and r.bundles later supplies the list in the platform's
  // .manifest file, so a caller should pass an empty Report.
  Report& r = report ? *report : local;
  std::error_code ec;
  if (!fs::is_directory(sourceFolder, ec)) return fail("no source folder " + sourceFolder);
  // The platform serves as both a folder name and a file name inside it, so it must be a single
  // path component.
  if (options.platform.empty() || options.platform.find('/') != std::string::npos)
    return fail("bad platform name \"" + options.platform + "\"");

  // bundle name -> (asset name -> source file)
  std::map<std::string, std::map<std::string, fs::path>> bundles;
  // Keeps the first spelling of each folder to detect two folders that differ only in case.
  std::map<std::string, std::string> spelledAs;  // lower-case name -> source folder
  fs::path root(sourceFolder);
  for (fs::recursive_directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
    if (ec) return fail("cannot list " + sourceFolder + ": " + ec.message());
    const fs::path& p = it->path();
    if (Hidden(p)) {
      // Without this the walk would enter a hidden folder and collect files there whose own names
      // have no dot.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, so links need their own test. Directories are skipped here
    // too, but the iterator still descends into them.
    if (it->is_symlink() || !it->is_regular_file()) continue;
    fs::path folder = fs::relative(p.parent_path(), root);
    if (folder.empty() || folder == ".") {
      r.warnings.push_back("not in any bundle: " + p.filename().string());
      continue;
    }
    std::string bundle = Strings::AsciiLower(folder.generic_string());
    std::string asset = Strings::AsciiLower(p.filename().string());
    if (!PlainText(bundle) || !PlainText(asset))
      return fail("a control character in the name of " + p.string());
    // Such a bundle would claim the manifest bundle's path, or one that differs from it only in
    // case.
    if (Strings::AsciiLower(bundle) == Strings::AsciiLower(options.platform))
      return fail("bundle name \"" + bundle + "\" is the manifest bundle's");
    // A second file in "Decks/Blue" finds its own spelling and passes; a file in "decks/blue"
    // finds the other one and fails.
    auto [spell, fresh] = spelledAs.emplace(bundle, folder.generic_string());
    if (!fresh && spell->second != folder.generic_string())
      return fail("folders " + spell->second + " and " + folder.generic_string() +
                  " give the same bundle name \"" + bundle + "\"");
    if (!bundles[bundle].emplace(asset, p).second)
      return fail("two assets named \"" + asset + "\" in " + folder.generic_string());
  }

  std::string platformFolder = Files::Combine(outputFolder, options.platform);
  AssetBundleManifest manifest;
  // Both maps are sorted, so the order of assets and bundles doesn't depend on how the file system
  // lists them.
  for (auto& [bundle, assets] : bundles) {
    BundleWriter writer;
    std::vector<std::string> names;
    for (auto& [asset, file] : assets) {
      auto bytes = Files::ReadAllBytes(file.string());
      if (!bytes) return fail("cannot read " + file.string());
      writer.Add(asset, std::move(*bytes));
      names.push_back(asset);
    }
    std::string why;
    auto archive = writer.Finish(&why);
    // Nothing is written for a bundle until its archive is complete; bundles finished earlier in
    // the loop stay on disk.
    if (!archive) return fail("cannot build bundle " + bundle + ": " + why);
    Hash128 hash = writer.ContentHash();
    std::string path = Files::Combine(platformFolder, bundle);
    if (!Files::WriteAllBytes(path, *archive) ||
        !Files::WriteAllBytes(path + ".manifest",
                              ManifestText(bundle, hash, archive->size(), "Assets", names)))
      return fail("cannot write " + path);
    manifest.Set(bundle, hash);
    r.bundles.push_back(bundle);
  }

  // Any failed bundle returns before this point, so the manifest bundle is written only after all
  // the bundles it lists.
  BundleWriter manifestBundle;
  manifestBundle.Add(AssetBundleManifest::kAssetName, manifest.ToText());
  std::string why;
  auto archive = manifestBundle.Finish(&why);
  if (!archive) return fail("cannot build the manifest bundle: " + why);
  std::string path = Files::Combine(platformFolder, options.platform);
  if (!Files::WriteAllBytes(path, *archive) ||
      !Files::WriteAllBytes(path + ".manifest",
                            ManifestText(options.platform, manifestBundle.ContentHash(),
                                         archive->size(), "Bundles", r.bundles)))
    return fail("cannot write " + path);
  return true;
}

}  // namespace engine
