/*
 * Supplies the colour steps of the click in BtnClearFilter; an entry without a BtnAddColorToFilter
 * is passed over.
 */
#include "ui/BtnClearColorFilter.h"

#include "ui/BtnAddColorToFilter.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnClearColorFilter::Clear(UIProductFilter& f) { f.ClearColorFilter(); }

void BtnClearColorFilter::ResetEntry(engine::Node& entry) {
  if (auto* e = entry.GetComponent<BtnAddColorToFilter>()) e->Reset();
}

}  // namespace scooter
