/*
 * Hands the renderer's four component classes to the TypeRegistry; another component type needs a
 * RegisterComponent call of its own here.
 */
#include "engine/render/RenderTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RenderTypes::Register() {
  TypeRegistry::RegisterComponent<Camera>();
  TypeRegistry::RegisterComponent<Light>();
  TypeRegistry::RegisterComponent<MeshFilter>();
  TypeRegistry::RegisterComponent<MeshRenderer>();
}

}  // namespace engine
