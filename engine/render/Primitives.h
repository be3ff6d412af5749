#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

// Simple meshes built in code, centred on the origin, with normals and UVs.
class Primitives {
 public:
  static std::shared_ptr<Mesh> Cube(float size = 1.0f);
  static std::shared_ptr<Mesh> Box(const Vector3& size);
  // A square in the XZ plane facing up (+Y); UVs run 0 to 1 across it.
  static std::shared_ptr<Mesh> Quad(float size = 1.0f);
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  // Along the Y axis, with caps.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f,
                                        int segments = 24);
};

}  // namespace engine
