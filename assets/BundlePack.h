#pragma once

#include <string>
#include <vector>

namespace scooter {

// A named set of catalogue products whose bundles are copied to the device together.
struct BundlePack {
  std::string name;
  std::vector<int> pruductIDs;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("pruductIDs", pruductIDs);
  }
};

}  // namespace scooter
