#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the drawing and the hit tests of its node's descendants to its rectangle (a scroll
// view's viewport).
class RectMask2D : public Component {
  ENGINE_COMPONENT(RectMask2D)
};

}  // namespace engine
