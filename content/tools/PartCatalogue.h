#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/tools/ModelTemplate.h"
#include "content/tools/ProductLook.h"

namespace scooter::content {

// The products of the catalogue document that have a model of their own, with what their
// models are made from: the part type, the fields that set their measures, their colours and
// their variants. Reads the products document the way the configurator does.
class PartCatalogue {
 public:
  struct Part {
    int id = 0;
    std::string name;
    int category = 0;
    std::string kind;    // "deck", "fork", "wheels", "bar", "clamp", "headset", "grips", "griptape"
    std::string bundle;  // the "model" text: the bundle and folder name
    std::map<std::string, std::string> fields;
    std::vector<std::string> colours;   // "Colour" ("Core Colour" for wheels)
    std::vector<std::string> urethane;  // wheels: the "Colour" field
    ProductLook look;
  };

  std::vector<Part> parts;

  // Null when the document cannot be read; products whose model cannot be made from their
  // fields are reported in `errors` as "NAME (ID): what".
  static std::optional<PartCatalogue> Read(const std::string& productsJson,
                                           std::vector<std::string>* errors);

  // The part type word of a category ("deck" for 22 ...), empty for categories without models.
  static std::string KindOf(int category);
  // A measure field such as "540 mm" in metres; `fallback` when absent or unreadable.
  static float Millimetres(const Part& part, const std::string& field, float fallback);
  static float Number(const Part& part, const std::string& field, float fallback);
  static std::string Text(const Part& part, const std::string& field, const std::string& fallback);

  // The model of a part; null and `error` when a field or colour is unusable.
  static std::optional<ModelTemplate> BuildModel(const Part& part, std::string* error);
};

}  // namespace scooter::content
