#include "ui/BtnClearBrandFilter.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/BtnAddBrandToFilter.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnClearBrandFilter::Fields(engine::FieldVisitor& v) {
  v("filter", filter);
  v("filterList", filterList);
}

void BtnClearBrandFilter::OnClick() {
  if (filter) filter->ClearBrandFilter();
  if (!filterList) return;
  for (int i = 1; i < filterList->childCount(); ++i)
    if (auto* entry = filterList->GetChild(i)->GetComponent<BtnAddBrandToFilter>()) entry->Reset();
}

}  // namespace scooter
