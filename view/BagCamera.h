#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// A plain orbit camera for the mouse (desktop use): the wheel zooms, dragging with the
// primary button turns the view.
class BagCamera : public engine::Component {
  ENGINE_COMPONENT(BagCamera)
 public:
  engine::Ptr<engine::Node> target;
  float distance = 10;
  float xSpeed = 250;
  float ySpeed = 120;
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float wantedRotationAngleX = 0;
  float wantedRotationAngleY = 0;
  float curRotationAngleX = 0;
  float curRotationAngleY = 0;

  // Brought into -360..360 once, then clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace scooter
