/*
 * Adds the griptape texture to the fields that the base component visits.
 */
#include "assembly/GriptapeContainer.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void GriptapeContainer::Fields(engine::FieldVisitor& v) {
  Component::Fields(v);
  v("griptapeTexture", griptapeTexture);
}

}  // namespace scooter
