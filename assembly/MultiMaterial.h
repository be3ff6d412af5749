#pragma once

#include <memory>
#include <vector>

#include "engine/render/Material.h"

namespace scooter {

// The replacement materials of one colour variant, parallel to ChangeColorOption's
// meshRenderers; an empty entry leaves that mesh's material as it is.
struct MultiMaterial {
  std::vector<std::shared_ptr<engine::Material>> meterials;

  template <class V>
  void Fields(V& v) {
    v("meterials", meterials);
  }
};

}  // namespace scooter
