/*
 * Turns its own node to one of two rotations when enabled or when Rotate is called; with no
 * dependsOnActivityOf set, eulerRotation1 applies.
 */
#include "ui/UIRotateImage.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void UIRotateImage::Fields(engine::FieldVisitor& v) {
  v("eulerRotation1", eulerRotation1);
  v("eulerRotation2", eulerRotation2);
  v("dependsOnActivityOf", dependsOnActivityOf);
}

void UIRotateImage::Rotate() {
  bool open = dependsOnActivityOf && dependsOnActivityOf->activeSelf();
  node()->SetLocalEulerAngles(open ? eulerRotation2 : eulerRotation1);
}

}  // namespace scooter
