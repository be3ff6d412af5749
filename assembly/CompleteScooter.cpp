/*
 * Fills a complete scooter from a saved build or from one sheet row, and leaves the making of each
 * part to CompletePart.
 */
#include "assembly/CompleteScooter.h"

#include <algorithm>

#include "assembly/SheetNumber.h"

namespace scooter {

namespace {
// Inner quotes stay, and text made of quotes alone becomes empty.
std::string WithoutQuotesAtEnds(const std::string& s) {
  size_t b = s.find_first_not_of('"');
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of('"') - b + 1);
}
}  // namespace

CompleteScooter::CompleteScooter(const Configuration& config)
    : name(config.name), bcid(config.bc_id) {
  for (int id : config.product_ids) parts.push_back(CompletePart::FromProductId(id));
}

int CompleteScooter::RequiredCells() {
  int s = 0, last = 0;
  // The last part starts at cell 59 + 5 = 64 and reads up to offset 8, so the highest index is 72
  // and a row needs 73 cells.
  for (size_t r = 0; r < argsPos.size(); ++r) {
    s += argsOffset[r];
    last = std::max(last, s + 5 + *std::max_element(argsPos[r].begin(), argsPos[r].end()));
  }
  return last + 1;
}

bool CompleteScooter::ReadSheetRow(const std::vector<std::string>& cells) {
  // Must come before the first assignment, so that a short row leaves the record untouched and no
  // cell index below runs past the end.
  if (static_cast<int>(cells.size()) < RequiredCells()) return false;
  name = cells[1];
  sku = cells[2];
  bcid = SheetNumber(cells[3]);
  parts.clear();
  int s = 0;
  for (size_t r = 0; r < argsPos.size(); ++r) {
    s += argsOffset[r];
    const int b = s + 5;
    const auto& o = argsPos[r];
    auto cell = [&](int k) -> const std::string& { return cells[b + o[k]]; };
    parts.push_back(CompletePart::FromSheetCells(WithoutQuotesAtEnds(cell(0)), "", cell(2), cell(4),
                                                 cell(5), cell(6), cell(3)));
  }
  return true;
}

}  // namespace scooter
