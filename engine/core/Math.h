#pragma once

// Vector maths for the scene: Y up, forward +Z, right +X, angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 1.0f / kRad2Deg;

namespace math {

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (need not be normalised).
Quaternion AngleAxis(float degrees, const Vector3& axis);

// An angle triple applied as: roll about Z, then pitch about the sideways axis X, then yaw
// about the vertical axis Y. With only X non-zero it is a plain rotation about local X.
Quaternion FromEuler(const Vector3& degrees);

// The triple FromEuler would need, each angle in [0, 360).
Vector3 ToEuler(const Quaternion& q);

// Unsigned angle between two vectors in degrees, 0 to 180 (0 for a zero vector).
float Angle(const Vector3& a, const Vector3& b);

// Angle from `from` to `to` about `axis`, negative when axis · (from × to) is negative.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

// Shortest rotation taking direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float Clamp(float v, float lo, float hi);
bool Approximately(float a, float b, float epsilon = 1e-5f);

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

}  // namespace math
}  // namespace engine
