#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scooter {

// Text documents packaged with the app, by resource name ("json/products_new"). They are
// looked up in the app's data folder as the name with ".json", then ".txt", then as is.
class PackagedResources {
 public:
  static std::optional<std::string> LoadText(std::string_view name);
  // The file a resource name resolves to, or empty when there is none.
  static std::string PathOf(std::string_view name);
};

}  // namespace scooter
