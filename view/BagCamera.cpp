/*
 * Orbits a target with the mouse. Input changes the wanted angles, the current angles ease toward
 * them, and the camera is placed from the current ones, so the view glides on after the button is
 * released. Zoom has no easing.
 */
#include "view/BagCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"

namespace scooter {

using engine::Input;

namespace {
// Eases `from` toward `to` by `t` along the shorter way round the circle.
float LerpAngle(float from, float to, float t) {
  // fmod leaves a difference within one turn, so one correction is enough. From 350 to 10 gives
  // -340, then +20: the result climbs toward 370 and isn't wrapped back.
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  return from + delta * std::clamp(t, 0.0f, 1.0f);
}
}  // namespace

void BagCamera::Fields(engine::FieldVisitor& v) {
  v("target", target);
  v("distance", distance);
  v("xSpeed", xSpeed);
  v("ySpeed", ySpeed);
  v("yMinLimit", yMinLimit);
  v("yMaxLimit", yMaxLimit);
  v("wantedRotationAngleX", wantedRotationAngleX);
  v("wantedRotationAngleY", wantedRotationAngleY);
  v("curRotationAngleX", curRotationAngleX);
  v("curRotationAngleY", curRotationAngleY);
}

float BagCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void BagCamera::Update() {
  distance += Input::GetAxis("Mouse ScrollWheel") * -10;
  if (distance > 160)
    distance = 160;
  else if (distance < 1)
    distance = 1;
  if (Input::GetMouseButton(0)) {
    // Both directions turn at the same speed, capped at 200.
    wantedRotationAngleX += Input::GetAxis("Mouse X") * std::min(xSpeed, 200.0f) * 0.02f;
    wantedRotationAngleY -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
  }
  const float dt = engine::Time::deltaTime();
  curRotationAngleX = LerpAngle(curRotationAngleX, wantedRotationAngleX, dt * 2);
  curRotationAngleY = LerpAngle(curRotationAngleY, wantedRotationAngleY, dt);
  curRotationAngleY = ClampAngle(curRotationAngleY, yMinLimit, yMaxLimit);
  // Limiting the wanted pitch too keeps a long drag from piling up degrees past the limit that
  // would have to be dragged back first.
  wantedRotationAngleY = ClampAngle(wantedRotationAngleY, yMinLimit, yMaxLimit);
  engine::Quaternion r = engine::math::FromEuler({curRotationAngleY, curRotationAngleX, 0});
  engine::Vector3 centre = target ? target->position() : engine::Vector3(0);
  node()->SetRotation(r);
  // The offset turns with the camera: back by distance and 0.2 up along its own axis.
  node()->SetPosition(centre + r * engine::Vector3(0, 0.2f, -distance));
}

}  // namespace scooter
