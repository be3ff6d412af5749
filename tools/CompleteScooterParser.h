#pragma once

#include <string>
#include <vector>

#include "assembly/BCProductPath.h"
#include "assembly/CompleteScooter.h"
#include "engine/core/Component.h"

namespace scooter {

// A desktop authoring aid: turns the retailer's list of complete scooters (the library's
// builds or the tab-separated sheet it exports) and the catalogue's model bundles into JSON
// for the data side. Key combinations fill the lists; the two save operations are run by hand.
class CompleteScooterParser : public engine::Component {
  ENGINE_COMPONENT(CompleteScooterParser)
 public:
  std::vector<BCProductPath> parts;
  std::vector<CompleteScooter> completes;
  std::string filename = "completes_3.txt";
  std::string filename_out = "completes_3.json";
  std::string filename_out_for_parts = "products.json";
  std::string path;  // the folder of all three files, ending in a separator ("": here)

  // C and S: the library list's builds.
  void CompletesFromLibrary();
  // M and P: the sheet's rows.
  void CompletesFromSheet();
  // S and P: every catalogue product's model bundle.
  void CollectProducts();

  // Append {"completes":[...]} to path + filename_out; false when it cannot be written.
  bool SaveToJSON() const;
  // Append {"products":[...]} to path + filename_out_for_parts.
  bool SaveProductsToJSON() const;

  // A sheet's text split into rows of cells: a leading byte-order mark is dropped, lines end
  // at "\n", "\r\n" or "\r", cells are split at every tab.
  static std::vector<std::vector<std::string>> SplitSheet(const std::string& text);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace scooter
