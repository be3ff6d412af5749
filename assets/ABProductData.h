#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace scooter {

// Carried by every product model: the product it shows and the template the build places
// (usually the model's own root).
class ABProductData : public engine::Component {
  ENGINE_COMPONENT(ABProductData)
 public:
  int id = 0;
  engine::Ptr<engine::Node> productPrefab;

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
