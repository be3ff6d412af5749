/*
 * Routes a save click to one of three event lists, testing the build before the login, so a
 * shopper who lacks both hears about the build first.
 */
#include "ui/BtnSave.h"

#include "engine/reflect/FieldVisitor.h"
#include "ui/BoolVariable.h"

namespace scooter {

void BtnSave::Fields(engine::FieldVisitor& v) {
  GuardButton::Fields(v);
  v("loggedIn", loggedIn);
  v("scooterComplete", scooterComplete);
  v("onUserNotLogged", onUserNotLogged);
  v("onScooterIncomplete", onScooterIncomplete);
  v("normalBehaviour", normalBehaviour);
}

// A variable that isn't set counts as false, here and in IsOpen.
bool BtnSave::Complete() const { return scooterComplete && scooterComplete->Value(); }

bool BtnSave::IsOpen() const { return Complete() && loggedIn && loggedIn->Value(); }

void BtnSave::OnClick() {
  if (!Complete())
    onScooterIncomplete.Invoke();
  else if (!IsOpen())
    onUserNotLogged.Invoke();
  else
    normalBehaviour.Invoke();
}

}  // namespace scooter
