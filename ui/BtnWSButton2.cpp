/*
 * Passes its page's node to the scroll snap on a tap; with either reference unset the tap does
 * nothing.
 */
#include "ui/BtnWSButton2.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/ScrollSnapSimple.h"

namespace scooter {

void BtnWSButton2::Fields(engine::FieldVisitor& v) {
  v("scrollItem", scrollItem);
  v("scrollSnap", scrollSnap);
}

void BtnWSButton2::OnClick() {
  if (scrollSnap && scrollItem) scrollSnap->SetSnapPos(scrollItem.get());
}

}  // namespace scooter
