/*
 * Carries a brand's id and passes it on when its toggle goes on; Init with a null brand sets id 0
 * and leaves the text alone.
 */
#include "ui/LibraryBrandFilterItem.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Text.h"

namespace scooter {

void LibraryBrandFilterItem::Fields(engine::FieldVisitor& v) {
  v("text", text);
  v("onSelected", onSelected);
  v("id", id);
}

void LibraryBrandFilterItem::Init(std::shared_ptr<Brand> b) {
  brand = std::move(b);
  id = brand ? brand->id : 0;
  if (text && brand) text->SetText(brand->name);
}

void LibraryBrandFilterItem::OnSelect(bool b) {
  if (b) onSelected.Invoke(id);
}

}  // namespace scooter
