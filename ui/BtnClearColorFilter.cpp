#include "ui/BtnClearColorFilter.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/BtnAddColorToFilter.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnClearColorFilter::Fields(engine::FieldVisitor& v) {
  v("filter", filter);
  v("filterList", filterList);
}

void BtnClearColorFilter::OnClick() {
  if (filter) filter->ClearColorFilter();
  if (!filterList) return;
  for (int i = 1; i < filterList->childCount(); ++i)
    if (auto* entry = filterList->GetChild(i)->GetComponent<BtnAddColorToFilter>()) entry->Reset();
}

}  // namespace scooter
