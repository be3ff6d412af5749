#pragma once

namespace scooter {

// The catalogue's category ids of the part categories.
struct CategoryIDHelper {
  static constexpr int Board = 22;
  static constexpr int Fork = 23;
  static constexpr int Headset = 47;
  static constexpr int Wheels = 42;
  static constexpr int Bar = 43;
  static constexpr int Grips = 48;
  static constexpr int Griptape = 49;
  static constexpr int Clamp = 45;
  static constexpr int Compression = 44;
};

}  // namespace scooter
