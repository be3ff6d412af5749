#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// An icon turned one of two ways by whether a panel is open (an arrow that points up or down).
class UIRotateImage : public engine::Component {
  ENGINE_COMPONENT(UIRotateImage)
 public:
  engine::Vector3 eulerRotation1{0, 0, 0};
  engine::Vector3 eulerRotation2{0, 0, 180};
  engine::Ptr<engine::Node> dependsOnActivityOf;

  void Rotate();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { Rotate(); }
};

}  // namespace scooter
