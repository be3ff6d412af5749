// model-gen: the part models, their template files and pictures, from the products document.
//   model-gen --catalogue content/json/products_new.json --out build/content [--stats]
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/ModelSet.h"
#include "content/tools/PartCatalogue.h"
#include "engine/core/HelpOption.h"
#include "engine/device/Files.h"

namespace {
const char* const kUsage =
    "model-gen --catalogue products_new.json --out DIR [--prefabs A,B] [--stats]";
}

// Arguments, catalogue and prefab names are all checked before set.Write, so an error in any of
// them ends the run with nothing written. Bad usage gives 2, later failures give 1.
int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv, kUsage)) return 0;
  std::string catalogue, out;
  std::vector<std::string> prefabs;
  bool stats = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--catalogue" && i + 1 < argc) {
      catalogue = argv[++i];
    } else if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--prefabs" && i + 1 < argc) {
      // Models also packaged with the app, as "prefabs/NAME/product".
      std::string list = argv[++i];
      // Splits at commas and drops empty names. "A,,B" has size 4: start 0 finds the comma at 1
      // and takes "A", start 2 finds an empty part, start 3 takes "B" up to the end at 4, and
      // start 5 ends the loop.
      for (size_t start = 0; start <= list.size();) {
        size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) prefabs.push_back(list.substr(start, comma - start));
        start = comma + 1;
      }
    } else if (a == "--stats") {
      stats = true;
    } else {
      // An unknown argument, or a flag whose value is missing, empties the catalogue path so that
      // the check after the loop prints the usage.
      catalogue.clear();
      break;
    }
  }
  if (catalogue.empty() || out.empty()) {
    std::fprintf(stderr, "usage: %s\n", kUsage);
    return 2;
  }
  auto text = engine::Files::ReadAllBytes(catalogue);
  if (!text) {
    std::fprintf(stderr, "%s cannot be read\n", catalogue.c_str());
    return 1;
  }
  std::vector<std::string> errors;
  auto parts = scooter::content::PartCatalogue::Read(*text, &errors);
  // The default models come first and the catalogue's products are appended, so prefab names are
  // looked up among both.
  scooter::content::ModelSet set = scooter::content::ModelSet::Defaults();
  if (parts) {
    auto products = scooter::content::ModelSet::FromCatalogue(*parts, &errors);
    for (auto& e : products.entries) set.entries.push_back(std::move(e));
  }
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "model-gen: %s\n", e.c_str());
    return 1;
  }
  // Each name must match a whole folder, "A" matching "models/A". Unknown names are collected, so
  // one run reports them all.
  for (const std::string& name : prefabs) {
    bool found = false;
    for (const auto& e : set.entries) found |= e.folder == "models/" + name;
    if (!found) errors.push_back("no model \"" + name + "\" to package");
  }
  if (!errors.empty()) {
    for (const auto& e : errors) std::fprintf(stderr, "model-gen: %s\n", e.c_str());
    return 1;
  }
  set.prefabs = prefabs;
  std::string error;
  if (!set.Write(out, &error)) {
    std::fprintf(stderr, "model-gen: %s\n", error.c_str());
    return 1;
  }
  if (stats) {
    std::printf("%-40s %-9s %8s %8s %6s %9s\n", "model", "kind", "vertices", "triangles", "mats",
                "glb bytes");
  }
  // Sizes are summed even without --stats, because the closing line prints the total. ToGlb runs
  // again here just to measure.
  size_t totalBytes = 0;
  for (const auto& e : set.entries) {
    size_t verts = 0, tris = 0;
    for (const auto& m : e.model.scene.meshes) {
      for (const auto& p : m.primitives) {
        verts += p.geometry.vertices.size();
        // Three indices make one triangle, so 36 indices count as 12.
        tris += p.geometry.indices.size() / 3;
      }
    }
    size_t bytes = e.model.scene.ToGlb().size();
    totalBytes += bytes;
    if (stats) {
      std::printf("%-40s %-9s %8zu %8zu %6zu %9zu\n", (e.folder + "/" + e.name).c_str(),
                  e.kind.c_str(), verts, tris, e.model.scene.materials.size(), bytes);
    }
  }
  std::printf("model-gen: %zu models (%zu bytes of glTF) in %s\n", set.entries.size(), totalBytes,
              out.c_str());
  return 0;
}
