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
  static constexpr float kSideColumn = 200;  // the round buttons' columns at both edges

  engine::Ptr<engine::Node> objToSetActive;
  std::vector<engine::Ptr<Part3DPointer>> pointers;

  void Activate(bool b);
  void OnPruductsUpdated();
  void DeactivateAllPointers();
  void SetPointerTarget(CategoryEnum ce, engine::Node* t);

  // Spreads the shown captions so that none covers another or the screen's side columns:
  // a caption stands level with its part's point in the column on that point's side,
  // overlapping ones are pushed apart vertically, and the stem ("Stem") runs from the point
  // to the caption ("Caption").
  void LayOutCaptions();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void LateUpdate() override;
};

}  // namespace scooter
