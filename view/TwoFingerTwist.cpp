/*
 * Compares two touches with their previous positions and turns the target by the difference. The
 * caller keeps those positions between calls.
 */
#include "view/TwoFingerTwist.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"

namespace scooter {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;

float TwoFingerTwist::Angle(const Vector2& a, const Vector2& b) {
  double denom = std::sqrt(double(glm::dot(a, a)) * double(glm::dot(b, b)));
  if (denom < 1e-15) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would give NaN.
  double c = std::clamp(double(glm::dot(a, b)) / denom, -1.0, 1.0);
  return float(std::acos(c) * 57.29578);
}

void TwoFingerTwist::Apply(engine::Node& target, Vector2& s0, Vector2& s1) {
  if (Input::touchCount() < 2) return;
  const engine::Touch& t0 = Input::GetTouch(0);
  const engine::Touch& t1 = Input::GetTouch(1);
  Vector2 p0 = t0.position, p1 = t1.position;
  auto turn90 = [](Vector2 v) { return Vector2(-v.y, v.x); };
  // A new second finger resets both positions, so old ones cause no jump.
  if (t1.phase == TouchPhase::Began) {
    s0 = p0;
    s1 = p1;
  }
  if (t0.phase == TouchPhase::Moved) {
    // Measuring from the perpendicular gives the unsigned angle a sign: a swing from (100, 0) to
    // (100, 10) measures 84.29, so the turn is -5.71 * 3 = -17.1 degrees.
    float angle = Angle(p0 - s1, turn90(s0 - s1));
    target.Rotate(engine::Vector3(0, 1, 0), (angle - 90.0f) * 3.0f);
  }
  if (t1.phase == TouchPhase::Moved) {
    float angle = Angle(p1 - s0, turn90(s1 - s0));
    target.Rotate(engine::Vector3(0, 1, 0), (angle - 90.0f) * 3.0f);
  }
  s0 = p0;
  s1 = p1;
}

}  // namespace scooter
