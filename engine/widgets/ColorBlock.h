/*
 * Holds one tint per state plus a multiplier; the defaults leave the normal state white and make
 * the others slightly darker. Fields passes them to a visitor by name.
 */
#pragma once

#include "engine/core/Math.h"

namespace engine {

// The tints a selectable lays over its graphic in each state.
struct ColorBlock {
  Vector4 normalColor{1, 1, 1, 1};
  Vector4 highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Vector4 pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Vector4 selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  // The one default with alpha below 1.
  Vector4 disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;

  template <class V>
  void Fields(V& v) {
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("selectedColor", selectedColor);
    v("disabledColor", disabledColor);
    v("colorMultiplier", colorMultiplier);
  }
};

}  // namespace engine
