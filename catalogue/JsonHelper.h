#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json/JsonNode.h"
#include "engine/reflect/RecordJson.h"

namespace scooter {

// Reads a JSON array of records with the record serialiser (members matched by name).
class JsonHelper {
 public:
  template <class T>
  struct Wrapper {
    std::vector<T> array;

    template <class V>
    void Fields(V& v) {
      v("array", array);
    }
  };

  // Absent when the text is not a JSON array.
  template <class T>
  static std::optional<std::vector<T>> getJsonArray(std::string_view json) {
    std::string wrapped = "{ \"array\": ";
    wrapped += json;
    wrapped += "}";
    auto doc = engine::JsonDocument::Parse(wrapped);
    if (!doc || !doc->root().IsObject() || !doc->root()["array"].IsArray()) return std::nullopt;
    Wrapper<T> wrapper;
    engine::RecordJson::ReadFields(doc->root(),
                                   [&wrapper](engine::FieldVisitor& v) { wrapper.Fields(v); });
    return std::move(wrapper.array);
  }

  // The same for an array already parsed as a member of a larger document, so it is not
  // written out and parsed again: each object element is read into a record by the same
  // serialiser rules. Absent when the node is not an array.
  template <class T>
  static std::optional<std::vector<T>> getJsonArray(const engine::JsonNode& array) {
    if (!array.IsArray()) return std::nullopt;
    std::vector<T> out;
    out.reserve(array.Size());
    for (const engine::JsonNode& element : array.Elements()) {
      T& record = out.emplace_back();
      if (element.IsObject())
        engine::RecordJson::ReadFields(element,
                                       [&record](engine::FieldVisitor& v) { record.Fields(v); });
    }
    return out;
  }
};

}  // namespace scooter
