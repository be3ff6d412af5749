/*
 * Passes the chip's category id and option value to the ScooterBuilder, which changes the part;
 * without a builder a tap does nothing.
 */
#include "ui/BtnChangeProductColor.h"

#include "assembly/ScooterBuilder.h"
#include "catalogue/ProductOptionValue.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnChangeProductColor::Fields(engine::FieldVisitor& v) { v("catId", catId); }

void BtnChangeProductColor::OnClick() {
  if (auto* builder = ScooterBuilder::Instance())
    builder->ChangeProductColor(catId, colorOptionValue);
}

}  // namespace scooter
