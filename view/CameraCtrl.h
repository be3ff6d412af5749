#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

class GameEvent;

// The orbit camera of the build: one finger turns the view, two fingers pinch to zoom and drag
// to shift the picture, the mouse wheel zooms. Every change eases in over several frames, so
// the screen can also move the camera by setting the wanted values.
class CameraCtrl : public engine::Component {
  ENGINE_COMPONENT(CameraCtrl)
 public:
  engine::Ptr<GameEvent> offTheUITap;  // raised when a one-finger touch begins off the UI
  engine::Ptr<engine::Node> target;    // the point the camera orbits
  float wantDistance = 10;
  float distance = 10;
  float maxDist = 160;
  float minDist = 1;
  float camShiftX = 0;  // sideways shift of the picture, in multiples of `distance`
  float camShiftY = 0;  // vertical shift, in multiples of `distance`
  engine::Vector3 mPos{0, 0, 0};
  float yMinLimit = -20;
  float yMaxLimit = 80;
  float wantedRotationAngleX = 0;  // yaw in degrees, never wrapped
  float wantedRotationAngleY = 0;  // pitch in degrees
  float curRotationAngleX = 0;
  float curRotationAngleY = 0;
  bool canRotate = true;  // touch input is taken
  engine::Vector3 oldShiftPos{0, 0, 0};
  float oldDist = 0;
  bool isGui = false;  // the current one-finger touch began on an interface element
  engine::Vector2 startShift{0, 0};

  // Whether an interface element lies under the pointer; raises `offTheUITap` for a `clicked`
  // pointer that hits nothing.
  bool IsClickOnGUI(bool clicked);
  // True while the target lies well inside the view; otherwise nudges the shift back.
  bool CheckIfCanShift();
  // The sideways shift back to 0, the vertical one to its start value.
  void ResetShift();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void TakeTouches(float distanceBefore);
};

}  // namespace scooter
