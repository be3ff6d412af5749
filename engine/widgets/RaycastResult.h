#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ptr.h"

namespace engine {

class Graphic;
class Node;

// One widget under a screen point.
struct RaycastResult {
  Ptr<Node> node;
  Graphic* graphic = nullptr;
  Vector2 screenPosition{0, 0};
  int depth = 0;  // drawing order; higher is nearer the viewer
  bool isValid() const { return static_cast<bool>(node); }
};

}  // namespace engine
