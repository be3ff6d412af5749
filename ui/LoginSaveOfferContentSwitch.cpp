#include "ui/LoginSaveOfferContentSwitch.h"

#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void LoginSaveOfferContentSwitch::Fields(engine::FieldVisitor& v) {
  v("showWhenLoggedIn", showWhenLoggedIn);
  v("showWhenNOTLoggenIn", showWhenNOTLoggenIn);
}

void LoginSaveOfferContentSwitch::OnEnable() {
  bool logged = ServerAPI::Instance() && ServerAPI::Instance()->logged;
  if (showWhenLoggedIn) showWhenLoggedIn->SetActive(logged);
  if (showWhenNOTLoggenIn) showWhenNOTLoggenIn->SetActive(!logged);
}

}  // namespace scooter
