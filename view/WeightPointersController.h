#pragma once

#include <vector>

#include "catalogue/CategoryEnum.h"
#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "view/Part3DPointer.h"

namespace scooter {

// The set of weight captions: shown and hidden as a whole, re-targeted when the build changes.
class WeightPointersController : public engine::Component {
  ENGINE_COMPONENT(WeightPointersController)
 public:
  engine::Ptr<engine::Node> objToSetActive;
  std::vector<engine::Ptr<Part3DPointer>> pointers;

  void Activate(bool b);
  void OnPruductsUpdated();
  void DeactivateAllPointers();
  void SetPointerTarget(CategoryEnum ce, engine::Node* t);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
