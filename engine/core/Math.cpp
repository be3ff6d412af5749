/*
 * Implements the rotation, angle and matrix helpers on top of glm. Degenerate input such as a zero
 * axis or direction gives the identity or a zero angle instead of NaN.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion FromEuler(const Vector3& d) {
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

// fmod keeps the sign, so -90 becomes 270. Values within 1e-4 of 360 read as 0, which hides
// rounding noise around a full turn.
static float Wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  if (a >= 360.0f - 1e-4f) a = 0.0f;
  return a;
}

Vector3 ToEuler(const Quaternion& qIn) {
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
  Quaternion q = glm::normalize(qIn);
  glm::mat3 m = glm::mat3_cast(q);  // column major: m[col][row]
  float sinX = -m[2][1];            // row 1, col 2
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // Up to a pitch of about 89.2 degrees, cos(x) is large enough to divide out; nearer to 90 both
  // atan2 arguments shrink towards zero.
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

float Angle(const Vector3& a, const Vector3& b) {
  float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the ratio just past 1, where acos gives NaN. For (2,0,0) and (1,1,0) it is 2
  // / sqrt(8) = 0.707, so 45 degrees.
  float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  float a = Angle(from, to);
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  if (glm::length(forward) < 1e-12f) return Identity();
  Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  // When up is parallel to forward the cross product vanishes, so X and then Z stand in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(1, 0, 0), f);
  if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  // The columns are the images of X, Y and Z.
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  if (glm::length(from) < 1e-12f || glm::length(to) < 1e-12f) return Identity();
  Vector3 a = glm::normalize(from), b = glm::normalize(to);
  float c = glm::dot(a, b);
  // For opposite directions both 1 + c and the cross product vanish, so any perpendicular axis
  // serves for a half turn.
  if (c < -0.999999f) {
    Vector3 axis = glm::cross(Vector3(1, 0, 0), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vector3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  Vector3 axis = glm::cross(a, b);
  // Normalising (1 + cos, cross) halves the angle: at 90 degrees (1, 1) becomes (0.707, 0.707),
  // the cosine and sine of 45.
  return glm::normalize(Quaternion(1.0f + c, axis.x, axis.y, axis.z));
}

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
bool Approximately(float a, float b, float epsilon) { return std::fabs(a - b) <= epsilon; }

Matrix4 TRS(const Vector3& p, const Quaternion& r, const Vector3& s) {
  // Scale applies first, then rotation, then translation.
  Matrix4 m = glm::translate(Matrix4(1.0f), p) * glm::mat4_cast(r);
  return glm::scale(m, s);
}

}  // namespace engine::math
