/*
 * Passes a graphic's colour and touch flag, but not its tint, to a field visitor, and gives its
 * node a RectTransform on Awake if none exists.
 */
#include "engine/widgets/Graphic.h"
#include "engine/widgets/ComponentCast.h"

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void Graphic::Fields(FieldVisitor& v) {
  v("color", color);
  v("raycastTarget", raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return FindComponent<RectTransform>(node()); }

void Graphic::Awake() {
  if (!rectTransform()) node()->AddComponent<RectTransform>();
}

}  // namespace engine
