#pragma once

namespace engine {

// Kinds of things an AR session tracks, as a bit mask for ray casts (127: every kind).
enum class TrackableType : unsigned {
  None = 0,
  PlaneWithinPolygon = 1,   // inside a detected plane's outline
  PlaneWithinBounds = 2,    // inside its bounding rectangle
  PlaneWithinInfinity = 4,  // anywhere on its infinite extension
  PlaneEstimated = 8,
  Planes = 15,
  FeaturePoint = 16,
  Image = 32,
  Face = 64,
  All = 127,
};

constexpr TrackableType operator|(TrackableType a, TrackableType b) {
  return static_cast<TrackableType>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr TrackableType operator&(TrackableType a, TrackableType b) {
  return static_cast<TrackableType>(static_cast<unsigned>(a) & static_cast<unsigned>(b));
}
constexpr bool Any(TrackableType t) { return static_cast<unsigned>(t) != 0; }

}  // namespace engine
