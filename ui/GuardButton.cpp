/*
 * Asks the subclass's IsOpen at the start and on each update, so a changed state shows without any
 * event having to announce it.
 */
#include "ui/GuardButton.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Sprite.h"

namespace scooter {

void GuardButton::Fields(engine::FieldVisitor& v) {
  v("normalSprite", normalSprite);
  v("lockedSprite", lockedSprite);
  v("imageToChange", imageToChange);
}

void GuardButton::UpdateImage() {
  if (!imageToChange) return;
  imageToChange->sprite = IsOpen() ? normalSprite : lockedSprite;
  imageToChange->preserveAspect = true;
}

}  // namespace scooter
