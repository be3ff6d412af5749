/*
 * curTime counts down across frames; once it is below zero, a frame turns the node and reloads the
 * countdown from speedRate.
 */
#include "ui/RotateLoadingBar.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void RotateLoadingBar::Fields(engine::FieldVisitor& v) { v("speedRate", speedRate); }

void RotateLoadingBar::Update() {
  // The turning frame subtracts no time, so a step lasts slightly longer than speedRate. The
  // initial 0 is not below zero, so the first frame just counts.
  if (curTime < 0) {
    node()->Rotate(engine::Vector3(0, 0, 1), -45.0f);
    curTime = speedRate;
  } else {
    curTime -= engine::Time::deltaTime();
  }
}

}  // namespace scooter
