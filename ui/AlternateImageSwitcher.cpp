/*
 * Picks one of two sprites and one of two events from the same boolean, read afresh on each call;
 * a missing variable counts as false.
 */
#include "ui/AlternateImageSwitcher.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprite.h"
#include "ui/BoolVariable.h"

namespace scooter {

void AlternateImageSwitcher::Fields(engine::FieldVisitor& v) {
  v("customSize", customSize);
  v("normalSprite", normalSprite);
  v("nSize", nSize);
  v("lockedSprite", lockedSprite);
  v("lSize", lSize);
  v("imageToChange", imageToChange);
  v("boolVariable", boolVariable);
  v("normalEvent", normalEvent);
  v("alternateEvent", alternateEvent);
}

// True gives the normal sprite, false the locked one. Without an image nothing happens.
void AlternateImageSwitcher::SetImage() {
  if (!imageToChange) return;
  const bool normal = boolVariable && boolVariable->Value();
  imageToChange->sprite = normal ? normalSprite : lockedSprite;  // the colour stays
  // Without customSize the rectangle keeps its size when the sprite changes.
  if (customSize)
    if (auto* rect = imageToChange->rectTransform()) rect->SetSizeDelta(normal ? nSize : lSize);
  imageToChange->preserveAspect = true;
}

// Works without an image, as it depends on the variable alone.
void AlternateImageSwitcher::InvokeEvent() {
  if (boolVariable && boolVariable->Value())
    normalEvent.Invoke();
  else
    alternateEvent.Invoke();
}

}  // namespace scooter
