/*
 * Orbits, zooms and shifts the camera around a target by touch, with the wheel as a second way to
 * zoom. Update first lets TakeTouches change the wanted angles, wantDistance and the shift, then
 * limits the distance, eases the current values and places the camera. With canRotate off, input
 * is ignored but the easing still runs to its end. One finger turns the view; two fingers zoom and
 * shift it.
 */
#include "view/CameraCtrl.h"

#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/widgets/EventSystem.h"
#include "ui/GameEvent.h"

namespace scooter {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {
Vector3 Flat(Vector2 p) { return {p.x, p.y, 0}; }
}  // namespace

void CameraCtrl::Fields(engine::FieldVisitor& v) {
  v("offTheUITap", offTheUITap);
  v("target", target);
  v("wantDistance", wantDistance);
  v("distance", distance);
  v("maxDist", maxDist);
  v("minDist", minDist);
  v("camShiftX", camShiftX);
  v("camShiftY", camShiftY);
  v("mPos", mPos);
  v("yMinLimit", yMinLimit);
  v("yMaxLimit", yMaxLimit);
  v("wantedRotationAngleX", wantedRotationAngleX);
  v("wantedRotationAngleY", wantedRotationAngleY);
  v("curRotationAngleX", curRotationAngleX);
  v("curRotationAngleY", curRotationAngleY);
  v("canRotate", canRotate);
  v("oldShiftPos", oldShiftPos);
  v("oldDist", oldDist);
  v("isGui", isGui);
  v("startShift", startShift);
}

void CameraCtrl::Start() { startShift = {camShiftX, camShiftY}; }

// Sideways goes back to zero, but the height returns to the value Start saved, so call this after
// Start.
void CameraCtrl::ResetShift() {
  camShiftX = 0;
  camShiftY = startShift.y;
}

// Tells whether the pointer is over UI, taking the first touch before the mouse. With clicked set,
// a miss also raises offTheUITap. Without an event system it returns false and raises nothing.
bool CameraCtrl::IsClickOnGUI(bool clicked) {
  auto* events = engine::EventSystem::current();
  if (!events) return false;
  Vector2 pointer = Input::touchCount() > 0 ? Input::GetTouch(0).position : Input::mousePosition();
  std::vector<engine::RaycastResult> hits;
  events->RaycastAll(pointer, hits);
  if (hits.empty() && clicked && offTheUITap) offTheUITap->Raise();
  return !hits.empty();
}

// Refuses a shift while the target is in the outer tenth of the view, and moves the camera a
// little toward it instead. At x = 0.05 camShiftX drops by 0.005, which brings the target back
// toward the middle. One axis is corrected per call, x first.
bool CameraCtrl::CheckIfCanShift() {
  auto* camera = GetComponent<engine::Camera>();
  if (!camera || !target) return true;
  Vector3 p = camera->WorldToViewportPoint(target->position());
  if (p.x < 0.1f) {
    camShiftX -= 0.005f;
    return false;
  }
  if (p.x > 0.9f) {
    camShiftX += 0.005f;
    return false;
  }
  if (p.y < 0.1f) {
    camShiftY -= 0.005f;
    return false;
  }
  if (p.y > 0.9f) {
    camShiftY += 0.005f;
    return false;
  }
  return true;
}

void CameraCtrl::TakeTouches(float distanceBefore) {
  const int count = Input::touchCount();
  if (count == 1) {
    const engine::Touch& t = Input::GetTouch(0);
    if (t.phase == TouchPhase::Began) {
      mPos = Flat(t.position);
      // Decided once, when the finger lands: a drag that began on UI won't turn the view even
      // after it slides off.
      isGui = IsClickOnGUI(true);
    }
    if (t.phase == TouchPhase::Ended) mPos = Flat(t.position);
    if (t.phase == TouchPhase::Moved && !isGui && Flat(t.position) != mPos) {
      // Half a degree per pixel: dragging right turns the yaw up, dragging up the pitch down.
      wantedRotationAngleX += (t.position.x - mPos.x) * 0.5f;
      wantedRotationAngleY += (mPos.y - t.position.y) * 0.5f;
      mPos = Flat(t.position);
    }
    return;
  }
  if (count != 2) return;
  const engine::Touch& t0 = Input::GetTouch(0);
  const engine::Touch& t1 = Input::GetTouch(1);
  const bool moved = t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved;
  // Set before the moved branch, so the first frame of a pinch adds no zoom from an earlier one.
  if (t1.phase == TouchPhase::Began) oldDist = glm::distance(t0.position, t1.position);
  if (moved) {
    // Spreading the fingers by 100 pixels brings the camera one unit closer.
    float d = glm::distance(t0.position, t1.position);
    wantDistance += (d - oldDist) / -100.0f;
    oldDist = d;
  }
  // The remaining finger becomes the drag's start, so going on with one finger doesn't make the
  // view jump.
  if (t0.phase == TouchPhase::Ended) mPos = Flat(t1.position);
  if (t1.phase == TouchPhase::Ended) mPos = Flat(t0.position);
  Vector3 mid = Flat((t0.position + t1.position) * 0.5f);
  if (t1.phase == TouchPhase::Began) oldShiftPos = mid;
  if (moved && CheckIfCanShift()) {
    // At distance 10, both fingers moving 100 pixels right change camShiftX by 10 * 0.0002 * -100
    // = -0.2. Update makes that 2 units to the left, so the target follows the fingers.
    camShiftX += distanceBefore * 0.0002f * (oldShiftPos.x - mid.x);
    camShiftY += distanceBefore * 0.0002f * (oldShiftPos.y - mid.y);
    oldShiftPos = mid;
  }
}

void CameraCtrl::Update() {
  const float distanceBefore = distance;
  if (canRotate) {
    TakeTouches(distanceBefore);
    // The wheel zooms too, unless it turns a list under the pointer.
    float wheel = Input::GetAxis("Mouse ScrollWheel");
    // Passing false keeps a turn of the wheel from counting as a tap off the UI.
    if (wheel != 0 && !IsClickOnGUI(false)) wantDistance += wheel * -2.0f;
  }
  if (wantDistance > maxDist) wantDistance = maxDist;
  if (wantDistance < minDist) wantDistance = minDist;
  const float dt = engine::Time::deltaTime();
  // At 60 frames a second, distance closes a sixth of its gap per frame, yaw a thirtieth and pitch
  // a sixtieth.
  distance = engine::math::Lerp(distance, wantDistance, dt * 10);
  curRotationAngleX = engine::math::Lerp(curRotationAngleX, wantedRotationAngleX, dt * 2);
  curRotationAngleY = engine::math::Lerp(curRotationAngleY, wantedRotationAngleY, dt);
  // Clamped after easing: the current pitch follows the clamped value from the next frame on.
  wantedRotationAngleY = engine::math::Clamp(wantedRotationAngleY, yMinLimit, yMaxLimit);

  engine::Node* self = node();
  const Vector3 right = self->right(), up = self->up();  // before the new rotation
  engine::Quaternion r = engine::math::FromEuler({curRotationAngleY, curRotationAngleX, 0});
  Vector3 centre = target ? target->position() : Vector3(0);
  self->SetRotation(r);
  // The shift scales with distance, so zooming keeps the target at about the same place on screen:
  // 0.1 is 1 unit at distance 10 and 0.5 at distance 5.
  self->SetPosition(centre + r * Vector3(0, 0, -distance) + right * (camShiftX * distance) +
                    up * (camShiftY * distance));
}

}  // namespace scooter
