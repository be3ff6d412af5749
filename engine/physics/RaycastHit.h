#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {

class BoxCollider;
class Node;

// Where a ray met a collider.
struct RaycastHit {
  Ptr<Node> node;
  Ptr<BoxCollider> collider;
  Vector3 point{0, 0, 0};
  float distance = 0.0f;
};

}  // namespace engine
