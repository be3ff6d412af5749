#pragma once

#include <memory>

#include "engine/widgets/Graphic.h"

namespace engine {

// A whole texture (a render target, a downloaded picture) in the node's rectangle.
class RawImage : public Graphic {
  ENGINE_COMPONENT(RawImage)
 public:
  std::shared_ptr<Object> texture;
  Vector4 uvRect{0, 0, 1, 1};  // x, y, width, height

  void PopulateMesh(UIMeshBuilder& builder) override;
  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
