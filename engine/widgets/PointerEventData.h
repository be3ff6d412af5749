#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/RaycastResult.h"

namespace engine {

class Node;

// The state of one pointer (the mouse, id -1, or a finger) handed to event handlers.
struct PointerEventData {
  int pointerId = -1;
  Vector2 position{0, 0};
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  Vector2 scrollDelta{0, 0};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ptr<Node> pointerEnter;     // the node under the pointer that received enter
  Ptr<Node> pointerPress;     // the node that handles the press (and the click)
  Ptr<Node> rawPointerPress;  // the node hit when pressed
  Ptr<Node> pointerDrag;      // the node that handles dragging
  bool eligibleForClick = false;
  bool dragging = false;
  bool pressed = false;
  int clickCount = 0;
  float clickTime = 0;
  bool used = false;

  bool IsPointerMoving() const { return delta != Vector2(0, 0); }
  bool IsScrolling() const { return scrollDelta != Vector2(0, 0); }
};

}  // namespace engine
