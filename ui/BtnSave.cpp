#include "ui/BtnSave.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Sprite.h"
#include "ui/BoolVariable.h"

namespace scooter {

void BtnSave::Fields(engine::FieldVisitor& v) {
  v("normalSprite", normalSprite);
  v("lockedSprite", lockedSprite);
  v("imageToChange", imageToChange);
  v("loggedIn", loggedIn);
  v("scooterComplete", scooterComplete);
  v("onUserNotLogged", onUserNotLogged);
  v("onScooterIncomplete", onScooterIncomplete);
  v("normalBehaviour", normalBehaviour);
}

void BtnSave::UpdateImage() {
  if (!imageToChange) return;
  bool open = loggedIn && loggedIn->Value() && scooterComplete && scooterComplete->Value();
  imageToChange->sprite = open ? normalSprite : lockedSprite;
  imageToChange->preserveAspect = true;
}

void BtnSave::OnClick() {
  if (!scooterComplete || !scooterComplete->Value())
    onScooterIncomplete.Invoke();
  else if (!loggedIn || !loggedIn->Value())
    onUserNotLogged.Invoke();
  else
    normalBehaviour.Invoke();
}

}  // namespace scooter
