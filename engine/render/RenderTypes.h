#pragma once

namespace engine {

// Makes the renderer's component types (Camera, Light, MeshFilter, MeshRenderer) known to
// the TypeRegistry, for scene files. Safe to call more than once.
class RenderTypes {
 public:
  static void Register();
};

}  // namespace engine
