#pragma once

namespace scooter {

// A camera field of view (vertical, degrees) with the vertical picture shift that goes with it.
struct FovYShiftPair {
  float fov = 35;
  float yShift = 0;

  template <class V>
  void Fields(V& v) {
    v("fov", fov);
    v("yShift", yShift);
  }
};

}  // namespace scooter
