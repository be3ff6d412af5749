/*
 * Exposes a product model's id and template reference to the engine's field visitor.
 */
#include "assets/ABProductData.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void ABProductData::Fields(engine::FieldVisitor& v) {
  v("id", id);
  v("productPrefab", productPrefab);
}

}  // namespace scooter
