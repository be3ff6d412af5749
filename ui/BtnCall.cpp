/*
 * Opens a tel URL made from the stored number; an empty number does nothing.
 */
#include "ui/BtnCall.h"

#include "engine/device/UrlOpener.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void BtnCall::Fields(engine::FieldVisitor& v) { v("number", number); }

void BtnCall::OnClick() {
  if (!number.empty()) engine::UrlOpener::Open("tel://" + number);
}

}  // namespace scooter
