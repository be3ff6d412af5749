#include "ui/BtnLoad.h"

#include "catalogue/ServerAPI.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Sprite.h"
#include "ui/ActiveTab.h"

namespace scooter {

namespace {
bool LoggedIn() { return ServerAPI::Instance() && ServerAPI::Instance()->logged; }
}  // namespace

void BtnLoad::Fields(engine::FieldVisitor& v) {
  v("normalSprite", normalSprite);
  v("lockedSprite", lockedSprite);
  v("imageToChange", imageToChange);
  v("altEvent", altEvent);
}

void BtnLoad::UpdateImage() {
  if (!imageToChange) return;
  imageToChange->sprite = LoggedIn() ? normalSprite : lockedSprite;
  imageToChange->preserveAspect = true;
}

void BtnLoad::OnClick() {
  if (LoggedIn()) {
    if (auto* tab = GetComponent<ActiveTab>()) tab->Onclick();
  } else {
    altEvent.Invoke();
  }
}

}  // namespace scooter
