/*
 * Runs the click for its subclasses, which say how to clear the filter and reset one entry.
 */
#include "ui/BtnClearFilter.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnClearFilter::Fields(engine::FieldVisitor& v) {
  v("filter", filter);
  v("filterList", filterList);
}

void BtnClearFilter::OnClick() {
  if (filter) Clear(*filter);
  if (!filterList) return;
  // Starting at 1 leaves the template untouched.
  for (int i = 1; i < filterList->childCount(); ++i) ResetEntry(*filterList->GetChild(i));
}

}  // namespace scooter
