#pragma once

#include "engine/core/Object.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/LanguageCode.h"

namespace scooter {

// The language just chosen, shared between the language drop-down and the screens.
class LanguageVariable : public engine::Object {
  ENGINE_OBJECT(LanguageVariable)
 public:
  LanguageCode val = LanguageCode::English;

  LanguageCode Value() const { return val; }
  void SetValue(LanguageCode value) { val = value; }

  void Fields(engine::FieldVisitor& v) override { v("val", val); }
};

}  // namespace scooter
