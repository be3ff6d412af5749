#pragma once

#include <string>
#include <vector>

namespace engine {

// Turns a folder of assets into a bundle store for one platform:
//
//   <output>/<platform>/<platform>            the manifest bundle, holding "AssetBundleManifest"
//   <output>/<platform>/<platform>.manifest
//   <output>/<platform>/<bundle name>         one bundle per source folder that holds files
//   <output>/<platform>/<bundle name>.manifest
//
// Every folder under the source that directly holds files becomes one bundle, named by its
// path below the source in lower case ("Decks/Blue" gives "decks/blue"); its files are the
// bundle's assets, named in lower case. Hidden files (".name") and links are left out; files
// directly in the source folder belong to no bundle and are reported. Output is reproducible:
// the same sources give byte-identical bundles, .manifest files and hashes.
class BundleBuilder {
 public:
  struct Options {
    std::string platform = "Android";
  };
  struct Report {
    std::vector<std::string> bundles;  // names, sorted
    std::vector<std::string> warnings;
  };

  // False with `error` when the sources cannot become a store (name clashes, unreadable
  // files, a write that failed); nothing is half-written for a bundle that failed.
  static bool Build(const std::string& sourceFolder, const std::string& outputFolder,
                    const Options& options, Report* report, std::string* error);
};

}  // namespace engine
