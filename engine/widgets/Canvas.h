#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

// The root of a widget tree drawn over the 3D view. It scales a reference layout (1080 x 1920
// by default) to the screen: the scale factor blends the width and height ratios (logarithmic,
// `matchWidthOrHeight` 0 = width, 1 = height). World space of widgets is screen pixels.
class Canvas : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;
  // Drawn under the 3D view instead of over it, and never hit by the pointer: a picture
  // behind the scene (its camera clears only the depth while it shows).
  bool behindScene = false;

  float scaleFactor() const { return scaleFactor_; }
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  // Sizes the canvas to the screen and runs layout over its tree.
  void UpdateCanvas();
  // Every shown root canvas: scale and layout (before hit tests and drawing).
  static void ForceUpdateCanvases();
  // Shown root canvases, in drawing order (sorting order, then creation).
  static std::vector<Canvas*> RootCanvases();

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateScale();
  float scaleFactor_ = 1;
  static inline std::vector<Canvas*> active_;
};

}  // namespace engine
