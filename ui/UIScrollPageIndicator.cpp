/*
 * Swaps one image between two sprites by a flag that the carousel sets; without an image the call
 * does nothing.
 */
#include "ui/UIScrollPageIndicator.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void UIScrollPageIndicator::Fields(engine::FieldVisitor& v) {
  v("image", image);
  v("activeSprite", activeSprite);
  v("inactiveSprite", inactiveSprite);
}

void UIScrollPageIndicator::SetStepActive(bool active) {
  if (image) image->sprite = active ? activeSprite : inactiveSprite;
}

}  // namespace scooter
