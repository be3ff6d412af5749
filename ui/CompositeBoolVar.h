#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BoolPair.h"

namespace scooter {

// True exactly when every condition's flag has its normal state; false without conditions.
class CompositeBoolVar : public engine::Object {
  ENGINE_OBJECT(CompositeBoolVar)
 public:
  std::vector<BoolPair> conditions;

  bool Value() const {
    if (conditions.empty()) return false;
    for (auto& c : conditions)
      if (!c.bv || c.bv->Value() != c.normalState) return false;
    return true;
  }

  void Fields(engine::FieldVisitor& v) override { v("conditions", conditions); }
};

}  // namespace scooter
