#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// The option toggle of a category panel; every one registers itself so a reset of the build
// can hide them all at once.
class BtnShowOptions : public engine::Component {
  ENGINE_COMPONENT(BtnShowOptions)
 public:
  static inline std::vector<engine::Ptr<engine::Node>> goRefs;

  // Hides every registered option toggle.
  static void HideAll();

 protected:
  void Start() override;
};

}  // namespace scooter
