#pragma once

#include <string>
#include <vector>

#include "content/tools/ModelTemplate.h"
#include "content/tools/PartCatalogue.h"

namespace scooter::content {

// Everything the model generator writes: one folder per catalogue model ("models/BUNDLE/"
// with "product.glb", its template "product.json" and pictures), the seven default parts,
// the default griptape picture and the three ground shadows ("defaults/"), and an index of
// them all ("models.json"). "models/" is laid out for the bundle builder: one folder, one
// bundle.
class ModelSet {
 public:
  struct Entry {
    std::string folder;  // relative to the output folder: "models/deck_x" or "defaults"
    std::string name;    // file stem: "product", "default_deck", "shadow_deck"
    std::string kind;
    int productId = 0;
    ModelTemplate model;
  };

  std::vector<Entry> entries;
  // Model folders also written to "prefabs/NAME/", where the app finds models packaged with it.
  std::vector<std::string> prefabs;

  // The default parts and the shadows.
  static ModelSet Defaults();
  // The catalogue's models; problems are appended to `errors`.
  static ModelSet FromCatalogue(const PartCatalogue& catalogue, std::vector<std::string>* errors);

  // Writes every file under `folder` (replacing older ones, removing model folders no longer
  // in the set) and the index; false and `error` on a failed write.
  bool Write(const std::string& folder, std::string* error) const;
  std::string Index() const;
};

}  // namespace scooter::content
