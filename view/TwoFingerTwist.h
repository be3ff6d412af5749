#pragma once

#include "engine/core/Math.h"
#include "engine/core/Node.h"

namespace scooter {

// The two-finger twist shared by the AR placement components: each finger that moved turns
// `target` about its own vertical axis by three times its swing around the other finger,
// measured against both fingers' positions of the previous frame (`s0`, `s1`, updated here).
class TwoFingerTwist {
 public:
  // The unsigned angle between two screen vectors in degrees, 0 when either is (nearly) zero.
  static float Angle(const engine::Vector2& a, const engine::Vector2& b);
  static void Apply(engine::Node& target, engine::Vector2& s0, engine::Vector2& s1);
};

}  // namespace scooter
