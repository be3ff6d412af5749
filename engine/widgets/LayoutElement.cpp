/*
 * Hands the settings to a FieldVisitor under names that differ from the members: minWidthValue is
 * visited as "minWidth" and priority as "layoutPriority".
 */
#include "engine/widgets/LayoutElement.h"

#include "engine/reflect/FieldVisitor.h"

namespace engine {

void LayoutElement::Fields(FieldVisitor& v) {
  v("ignoreLayout", ignoreLayout);
  v("minWidth", minWidthValue);
  v("minHeight", minHeightValue);
  v("preferredWidth", preferredWidthValue);
  v("preferredHeight", preferredHeightValue);
  v("flexibleWidth", flexibleWidthValue);
  v("flexibleHeight", flexibleHeightValue);
  v("layoutPriority", priority);
}

}  // namespace engine
