/*
 * Sends a click one of two ways by the login state, which is read afresh on each click.
 */
#include "ui/BtnLoad.h"

#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "ui/ActiveTab.h"

namespace scooter {

void BtnLoad::Fields(engine::FieldVisitor& v) {
  GuardButton::Fields(v);
  v("altEvent", altEvent);
}

// No ServerAPI counts as signed out.
bool BtnLoad::IsOpen() const { return ServerAPI::Instance() && ServerAPI::Instance()->logged; }

void BtnLoad::OnClick() {
  if (IsOpen()) {
    if (auto* tab = GetComponent<ActiveTab>()) tab->Onclick();
  } else {
    altEvent.Invoke();
  }
}

}  // namespace scooter
