#pragma once

#include "engine/core/Ptr.h"
#include "ui/BoolVariable.h"

namespace scooter {

// One condition of a CompositeBoolVar: the flag and the value it must have.
struct BoolPair {
  engine::Ptr<BoolVariable> bv;
  bool normalState = false;

  template <class V>
  void Fields(V& v) {
    v("bv", bv);
    v("normalState", normalState);
  }
};

}  // namespace scooter
