/*
 * Builds part records from two sources, a catalogue product id or the text cells of a sheet row,
 * and takes the model bundle from the catalogue in both.
 */
#include "assembly/CompletePart.h"

#include "assembly/SheetNumber.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Log.h"

namespace scooter {

namespace {
std::shared_ptr<Product> Lookup(int id) {
  ServerAPI* api = ServerAPI::Instance();
  return api ? api->GetProduct(id) : nullptr;
}
}  // namespace

CompletePart CompletePart::FromProductId(int productId) {
  CompletePart part;
  part.bcid = std::to_string(productId);
  // Decided by the id alone: 201 exists even when its product has no model bundle.
  part.existing = productId < 100000;
  if (auto product = Lookup(productId)) {
    part.name = product->name;
    part.model_path = product->assetBundle;
  } else {
    // A build naming a product the catalogue no longer has keeps the id, nothing else.
    engine::Log::Warning("CompletePart: product " + part.bcid + " is not in the catalogue");
  }
  return part;
}

CompletePart CompletePart::FromSheetCells(const std::string& n, const std::string& c,
                                          const std::string& s, const std::string& m,
                                          const std::string& a, const std::string& k,
                                          const std::string& b) {
  CompletePart part;
  // With a colour the name becomes "name | colour"; an empty name stays empty whatever the colour.
  if (!n.empty()) part.name = c.empty() ? n : n + " | " + c;
  part.sku = s == "N/A" ? "null" : s;
  part.modelled = m == "Yes";
  part.algorithm = a;
  part.comment = k;
  part.bcid = b == "N/A" ? "null" : b;
  // bcid keeps the cell's text and only the lookup uses the number, so " 201 " finds product 201
  // and is still stored with its spaces.
  if (auto product = Lookup(SheetNumber(part.bcid))) part.model_path = product->assetBundle;
  part.existing = part.modelled || !part.model_path.empty();
  return part;
}

}  // namespace scooter
