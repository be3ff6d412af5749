/*
 * Keeps the deployment settings in one map shared by the whole process. Files are merged into it,
 * and command line arguments may then replace values, but only for keys already present, so the
 * file has to be loaded before the arguments are applied. There is no lock around the map.
 */
#include "engine/device/Settings.h"

#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace engine {

std::map<std::string, std::string>& Settings::Values() {
  static std::map<std::string, std::string> values;
  return values;
}

bool Settings::LoadFile(const std::string& path) {
  auto text = Files::ReadAllBytes(path);
  if (!text) return false;
  std::string error;
  auto doc = JsonDocument::Parse(*text, &error);
  // Valid JSON with another root, such as [1], also ends here; `error` may then be empty, and the
  // message leaves it out.
  if (!doc || !doc->root().IsObject()) {
    Log::Error("Settings file " + path + " is not a JSON object" +
               (error.empty() ? "" : ": " + error));
    return false;
  }
  JsonNode root = doc->root();
  // All members are checked before the first is stored: {"a": "1", "b": 5} must not leave "a"
  // behind.
  for (auto& key : root.Keys()) {
    if (!root[key].IsString()) {
      Log::Error("Settings file " + path + ": \"" + key + "\" must be a text");
      return false;
    }
  }
  for (auto& key : root.Keys()) Values()[key] = root.GetString(key);
  return true;
}

std::map<int, std::string> Settings::ApplyArguments(int argc, const char* const* argv) {
  std::map<int, std::string> rest;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a.rfind("--", 0) == 0) {
      std::string body = a.substr(2);
      size_t eq = body.find('=');
      // Without an equals sign `eq` is npos, and substr then takes the whole body as the key.
      std::string key = body.substr(0, eq);
      if (Has(key)) {
        if (eq != std::string::npos) {
          Set(key, body.substr(eq + 1));
          continue;
        }
        if (i + 1 < argc) {
          // The increment consumes the value, so it is neither examined as an argument nor
          // returned in `rest`.
          Set(key, argv[++i]);
          continue;
        }
      }
    }
    // Keyed by the position in argv. A known key that comes last without a value ends up here too.
    rest[i] = a;
  }
  return rest;
}

std::string Settings::Get(const std::string& key, const std::string& fallback) {
  auto it = Values().find(key);
  return it == Values().end() ? fallback : it->second;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }
bool Settings::Has(const std::string& key) { return Values().count(key) > 0; }
void Settings::Clear() { Values().clear(); }

}  // namespace engine
