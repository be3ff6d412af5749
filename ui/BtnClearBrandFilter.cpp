/*
 * Supplies the brand steps of the click in BtnClearFilter; an entry without a BtnAddBrandToFilter
 * is passed over.
 */
#include "ui/BtnClearBrandFilter.h"

#include "ui/BtnAddBrandToFilter.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnClearBrandFilter::Clear(UIProductFilter& f) { f.ClearBrandFilter(); }

void BtnClearBrandFilter::ResetEntry(engine::Node& entry) {
  if (auto* e = entry.GetComponent<BtnAddBrandToFilter>()) e->Reset();
}

}  // namespace scooter
