#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/widgets/LayoutSource.h"

namespace engine {

class RectTransform;
class UIMeshBuilder;

// A widget that draws into its node's rectangle and can receive touches.
class Graphic : public Component, public LayoutSource {
 public:
  Vector4 color{1, 1, 1, 1};
  bool raycastTarget = true;  // receives touches

  RectTransform* rectTransform() const;

  // The colour a selectable's state lays over `color` (white when none).
  void CrossFadeColor(const Vector4& tint) { tint_ = tint; }
  Vector4 tint() const { return tint_; }
  Vector4 drawColor() const { return color * tint_; }

  // Adds this widget's quads (in its node's local space) to the frame's draw list.
  virtual void PopulateMesh(UIMeshBuilder& builder) = 0;
  // Whether a screen point inside the rectangle counts as a hit (all of it by default).
  virtual bool Raycast(Vector2 /*screenPoint*/) const { return true; }
  virtual void SetNativeSize() {}

  void Fields(FieldVisitor& v) override;

 protected:
  void Awake() override;

 private:
  Vector4 tint_{1, 1, 1, 1};
};

}  // namespace engine
