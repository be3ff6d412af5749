#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/reflect/FieldVisitor.h"

namespace engine {

class JsonNode;

// Plain records to and from compact JSON by field name, in declaration order: numbers as
// JSON numbers, booleans as true/false, texts as strings, lists as arrays (an absent one as
// []), nested records as objects (an absent one as an object of defaults), enumerations as
// their integer values, vectors as {"x":..,"y":..}. Object references are not written.
// Reading ignores unknown members and leaves missing ones (and ones of another JSON type)
// at their defaults; text that is not a JSON object fails.
class RecordJson {
 public:
  template <class T>
  static std::string Write(const T& record) {
    return WriteWith([&record](FieldVisitor& v) { const_cast<T&>(record).Fields(v); });
  }
  template <class T>
  static bool Read(std::string_view json, T& record) {
    return ReadWith(json, [&record](FieldVisitor& v) { record.Fields(v); });
  }

  using VisitFn = std::function<void(FieldVisitor&)>;
  static std::string WriteWith(const VisitFn& visitFields);
  static bool ReadWith(std::string_view json, const VisitFn& visitFields);
  // Fills the fields from an already parsed object node.
  static void ReadFields(const JsonNode& object, const VisitFn& visitFields);
};

}  // namespace engine
