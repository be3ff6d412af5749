/*
 * Compares two nodes with the server connection's login state and touches a node only when it
 * differs, as this runs every frame. A missing ServerAPI counts as signed out, and either node may
 * be unset.
 */
#include "ui/LoginSaveOfferContentSwitch.h"

#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void LoginSaveOfferContentSwitch::Fields(engine::FieldVisitor& v) {
  v("showWhenLoggedIn", showWhenLoggedIn);
  v("showWhenNOTLoggenIn", showWhenNOTLoggenIn);
}

void LoginSaveOfferContentSwitch::Switch() {
  bool logged = ServerAPI::Instance() && ServerAPI::Instance()->logged;
  if (showWhenLoggedIn && showWhenLoggedIn->activeSelf() != logged)
    showWhenLoggedIn->SetActive(logged);
  if (showWhenNOTLoggenIn && showWhenNOTLoggenIn->activeSelf() == logged)
    showWhenNOTLoggenIn->SetActive(!logged);
}

}  // namespace scooter
