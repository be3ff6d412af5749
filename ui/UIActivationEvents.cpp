/*
 * Gives the field visitor the two event lists under their member names.
 */
#include "ui/UIActivationEvents.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void UIActivationEvents::Fields(engine::FieldVisitor& v) {
  v("activeEvent", activeEvent);
  v("inactiveEvent", inactiveEvent);
}

}  // namespace scooter
