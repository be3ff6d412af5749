/*
 * Checks the angle and look-at helpers against known directions, including zero, parallel-opposed
 * and unnormalised vectors.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace engine {
namespace {

TEST(MathTest, AnglesBetweenVectors) {
  struct Case {
    Vector3 a, b, axis;
    float unsignedAngle, signedAngle;
  };
  // Flipping the axis flips the sign. Opposite vectors have a zero cross product, so their signed
  // angle stays +180.
  Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 90, 90},    {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, 90, -90},
      {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 180, 180}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0, 0},
      {{2, 0, 0}, {1, 1, 0}, {0, 0, 1}, 45, 45},
  };
  for (auto& c : cases) {
    EXPECT_NEAR(math::Angle(c.a, c.b), c.unsignedAngle, 1e-3f);
    EXPECT_NEAR(math::SignedAngle(c.a, c.b, c.axis), c.signedAngle, 1e-3f);
  }
}

TEST(MathTest, LookRotationPointsForward) {
  Quaternion q = math::LookRotation({1, 0, 0});
  Vector3 f = q * Vector3(0, 0, 1);
  EXPECT_NEAR(f.x, 1, 1e-5f);
  // The default up is already perpendicular to this forward, so it must come through unchanged.
  Vector3 u = q * Vector3(0, 1, 0);
  EXPECT_NEAR(u.y, 1, 1e-5f);
}

TEST(MathTest, FromToRotationIncludingOpposite) {
  // (0, 0, -1) is exactly opposite and takes the half-turn branch; (1, 1, 0) is not of unit
  // length.
  for (Vector3 to : {Vector3(0, 1, 0), Vector3(0, 0, -1), Vector3(1, 1, 0)}) {
    Vector3 r = math::FromToRotation({0, 0, 1}, to) * Vector3(0, 0, 1);
    Vector3 n = glm::normalize(to);
    EXPECT_NEAR(r.x, n.x, 1e-5f);
    EXPECT_NEAR(r.y, n.y, 1e-5f);
    EXPECT_NEAR(r.z, n.z, 1e-5f);
  }
}

}  // namespace
}  // namespace engine
