#pragma once

#include <memory>

#include "engine/widgets/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or, without one, a solid colour) in the node's rectangle: stretched, nine-slice
// (borders keep their size, for rounded panels) or filled to a fraction.
class Image : public Graphic {
  ENGINE_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  float pixelsPerUnitMultiplier = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0 left / bottom, 1 right / top
  float fillAmount = 1;

  void PopulateMesh(UIMeshBuilder& builder) override;
  void SetNativeSize() override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
