#pragma once

#include <cmath>

namespace scooter::content {

// The measures every part model agrees on, in metres, so that parts placed on each other's
// attach points meet. Ground is y = 0 under the standard 110 mm wheels; the deck stands level
// because its rear axle is as high as the front axle of a fork hung from its head tube.
class ScooterGeometry {
 public:
  static constexpr float kAxleHeight = 0.055f;  // 110 mm wheels on level ground
  static constexpr float kForkLength = 0.115f;  // head tube bottom to axle, along the steerer
  static constexpr float kHeadTubeLength = 0.120f;
  static constexpr float kHeadTubeRadius = 0.0245f;
  static constexpr float kSteererRadius = 0.0143f;  // 28.6 mm
  static constexpr float kHeadsetStack = 0.014f;    // head tube top to the clamp's seat
  static constexpr float kDeckBottom = 0.042f;
  static constexpr float kDeckTop = 0.074f;
  static constexpr float kStandardTubeRadius = 0.0159f;    // 31.8 mm bar tube
  static constexpr float kOversizedTubeRadius = 0.01745f;  // 34.9 mm
  static constexpr float kGripTubeRadius = 0.0111f;        // 22.2 mm crossbar ends
  static constexpr float kRearAxleBehindDeck = 0.072f;     // room for a 125 mm wheel and a brake
  static constexpr float kForkPointBeforeDeck = 0.058f;

  static float Radians(float degrees) { return degrees * 3.14159265358979f / 180.0f; }
  // Height of the head tube's bottom ("_ForkPoint") for a head tube leaning back `lean`
  // degrees: the fork's axle then sits at kAxleHeight.
  static float ForkPointHeight(float lean) {
    return kAxleHeight + kForkLength * std::cos(Radians(lean));
  }
};

}  // namespace scooter::content
