#pragma once

#include <array>
#include <string>
#include <vector>

#include "assembly/CompletePart.h"
#include "catalogue/Configuration.h"

namespace scooter {

// A ready-made scooter the retailer sells as one item: its commerce id, name, SKU and parts,
// made from a saved build or from a row of the retailer's tab-separated list.
struct CompleteScooter {
  std::string name;
  std::string sku;
  int bcid = -1;
  std::vector<CompletePart> parts;

  CompleteScooter() = default;
  // bcid and name of the build; one part per product id, in order.
  explicit CompleteScooter(const Configuration& config);
  // A row split at its tabs. False when the row has fewer cells than the eight parts need;
  // the record is then left as it was made.
  bool ReadSheetRow(const std::vector<std::string>& cells);
  // The cells a row must have.
  static int RequiredCells();

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("sku", sku);
    v("bcid", bcid);
    v("parts", parts);
  }

 private:
  // Where each part's cells are: the running sum of argsOffset plus 5 is a part's first
  // cell; argsPos gives its name, (unused), SKU, commerce id, modelled, algorithm and comment
  // cells from there.
  static constexpr std::array<int, 9> argsOffset = {0, 9, 7, 7, 10, 9, 8, 9, 9};
  static constexpr std::array<std::array<int, 7>, 8> argsPos = {{{0, 1, 2, 3, 4, 7, 8},
                                                                 {0, 1, 2, 3, 4, 5, 6},
                                                                 {0, 1, 2, 3, 4, 5, 6},
                                                                 {0, 1, 2, 3, 4, 8, 9},
                                                                 {0, 1, 2, 3, 4, 5, 6},
                                                                 {0, 1, 2, 3, 4, 6, 7},
                                                                 {0, 1, 2, 3, 4, 6, 8},
                                                                 {0, 1, 2, 3, 4, 7, 8}}};
};

}  // namespace scooter
