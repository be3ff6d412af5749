/*
 * Gives the field visitor the three event lists under their names.
 */
#include "ui/UIEvents.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void UIEvents::Fields(engine::FieldVisitor& v) {
  v("onCreate", onCreate);
  v("onShow", onShow);
  v("onHide", onHide);
}

}  // namespace scooter
