/*
 * Copies the panel's own active flag to the marker in LateUpdate; without a panel the marker is
 * hidden.
 */
#include "ui/ShownMarker.h"

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void ShownMarker::Fields(engine::FieldVisitor& v) {
  v("panel", panel);
  v("marker", marker);
}

void ShownMarker::LateUpdate() {
  if (marker) marker->SetActive(panel && panel->activeSelf());
}

}  // namespace scooter
