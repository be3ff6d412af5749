/*
 * Passes the click on to ServerAPI, or does nothing without one.
 */
#include "ui/BtnLogout.h"

#include "catalogue/ServerAPI.h"

namespace scooter {

void BtnLogout::OnClick() {
  if (auto* api = ServerAPI::Instance()) api->LogoutRequest();
}

}  // namespace scooter
