/*
 * Passes the mesh pointer to a field visitor, after the base component's fields.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/FieldVisitor.h"

namespace engine {

void MeshFilter::Fields(FieldVisitor& v) {
  Component::Fields(v);
  v("mesh", mesh);
}

}  // namespace engine
