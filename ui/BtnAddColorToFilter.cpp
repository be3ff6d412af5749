/*
 * Holds one colour name, shown as the entry's label and sent to the filter on each tap, so SetData
 * has to fill it in first. The image colour mirrors isActive.
 */
#include "ui/BtnAddColorToFilter.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"
#include "ui/UIProductFilter.h"

namespace scooter {

void BtnAddColorToFilter::Fields(engine::FieldVisitor& v) {
  v("color", color);
  v("text", text);
  v("isActive", isActive);
  v("filter", filter);
  v("normal", normal);
  v("active", active);
  v("image", image);
}

void BtnAddColorToFilter::SetData(const std::string& c) {
  color = c;
  if (text) text->SetText(c);
}

void BtnAddColorToFilter::OnClick() {
  const bool was = isActive;
  isActive = !was;
  // As the state before the tap is passed, the first tap sends false.
  if (filter) filter->AddColorToFilter(color, was);
  if (image) image->color = isActive ? active : normal;
}

void BtnAddColorToFilter::Reset() {
  isActive = false;
  if (image) image->color = normal;
}

}  // namespace scooter
