#pragma once

#include <map>
#include <string>

namespace engine {

// Deployment settings by name: read from a JSON object of texts (content/settings.json),
// then overridden from the command line (--name=value or --name value).
class Settings {
 public:
  // Merges the file's members; false (and nothing changed) when it is missing or not an
  // object of texts.
  static bool LoadFile(const std::string& path);
  // Takes "--key=value" / "--key value" for keys already known from the file; returns the
  // arguments it did not take, in order.
  static std::map<int, std::string> ApplyArguments(int argc, const char* const* argv);
  static std::string Get(const std::string& key, const std::string& fallback = "");
  static void Set(const std::string& key, const std::string& value);
  static bool Has(const std::string& key);
  static void Clear();

  // The four deployment settings.
  static constexpr const char* kProductionServer = "production-server";
  static constexpr const char* kTestServer = "test-server";
  static constexpr const char* kWebShop = "web-shop";
  static constexpr const char* kMapsSite = "maps-site";

 private:
  static std::map<std::string, std::string>& Values();
};

}  // namespace engine
