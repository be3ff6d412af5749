/*
 * Exposes the click actions to field visitors and invokes them only while enabled and
 * interactable.
 */
#include "engine/widgets/Button.h"

#include "engine/reflect/FieldVisitor.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("onClick", onClick);
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
