#pragma once

namespace scooter {

// The part types the 3D build knows. Compression has none: it is a catalogue category
// without a model of its own.
enum class CategoryEnum : int {
  DECK = 0,
  FORK = 1,
  BAR = 2,
  CLAMP = 3,
  HEADSET = 4,
  GRIPS = 5,
  WHEELS = 6,
  GRIPTAPE = 7,
  SCOOTER = 8,
};

}  // namespace scooter
