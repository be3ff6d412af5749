#pragma once

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {

// A shared flag one component writes and others read (logged in, build complete).
class BoolVariable : public engine::Object {
  ENGINE_OBJECT(BoolVariable)
 public:
  bool val = false;

  bool Value() const { return val; }
  void SetValue(bool value) { val = value; }

  void Fields(engine::FieldVisitor& v) override { v("val", val); }
};

}  // namespace scooter
