/*
 * Flips a brand's chosen state on each tap, passes the brand id to the filter and recolours the
 * image.
 */
#include "ui/BtnAddBrandToFilter.h"

#include "catalogue/Brand.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnAddBrandToFilter::Fields(engine::FieldVisitor& v) {
  v("isActive", isActive);
  v("filter", filter);
  v("normal", normal);
  v("active", active);
  v("image", image);
}

void BtnAddBrandToFilter::OnClick() {
  const bool was = isActive;
  isActive = !was;
  // The filter receives the state from before the tap: false when choosing, true when un-choosing.
  if (filter && brand) filter->AddBrandToFilter(brand->id, was);
  if (image) image->color = isActive ? active : normal;
}

void BtnAddBrandToFilter::Reset() {
  isActive = false;
  if (image) image->color = normal;
}

}  // namespace scooter
