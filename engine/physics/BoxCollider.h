#pragma once

#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Ray.h"

namespace engine {

// A box in its node's local space that ray casts hit. Without a size of its own it takes
// the bounds of its node's mesh when it becomes active.
class BoxCollider : public Component {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{0, 0, 0};

  void Fields(FieldVisitor& v) override;

  // Sets center and size from the node's MeshFilter mesh; false when it has none.
  bool FitToMesh();
  // The world-space box around the collider.
  Bounds bounds() const;
  // Distance along `ray` (world units) to where it enters the box, and the world point.
  std::optional<std::pair<float, Vector3>> Intersect(const Ray& ray) const;

  // Every enabled collider in an active node of a scene.
  static std::vector<BoxCollider*> All();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
