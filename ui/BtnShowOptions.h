#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// An option toggle of a category's filter bar; all of them can be hidden at once (when the
// build is reset nothing is chosen, so no category has options to show).
class BtnShowOptions : public engine::Component {
  ENGINE_COMPONENT(BtnShowOptions)
 public:
  static std::vector<engine::Ptr<engine::Node>>& goRefs();
  // Hides every registered option toggle.
  static void Hide();

 protected:
  void Start() override;
};

}  // namespace scooter
