/*
 * Applies one flag to a text and an image; either may be unset without affecting the other.
 */
#include "ui/UISwitchTextColor.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/Text.h"

namespace scooter {

void UISwitchTextColor::Fields(engine::FieldVisitor& v) {
  v("text", text);
  v("activeTextColor", activeTextColor);
  v("inactiveTextColor", inactiveTextColor);
  v("image", image);
  v("activeImageColor", activeImageColor);
  v("inactiveImageColor", inactiveImageColor);
}

void UISwitchTextColor::Activate(bool active) {
  if (text) text->color = active ? activeTextColor : inactiveTextColor;
  // Both image colours default to opaque white, so the image looks the same until one is changed.
  if (image) image->color = active ? activeImageColor : inactiveImageColor;
}

}  // namespace scooter
