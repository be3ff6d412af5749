/*
 * Loads the deployment settings once, on first use, and lets the file replace the built-in
 * defaults key by key. Without a file the defaults stay.
 */
#include "catalogue/DeploymentSettings.h"

#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace scooter {

DeploymentSettings& DeploymentSettings::Current() {
  // The function-local static runs the lambda once, even with concurrent first calls; later
  // callers share the same modifiable object.
  static DeploymentSettings settings = [] {
    DeploymentSettings s;
    std::string path = engine::Files::Combine(engine::Application::dataPath(), "settings.json");
    if (engine::Files::Exists(path)) s.LoadFrom(path);
    return s;
  }();
  return settings;
}

bool DeploymentSettings::LoadFrom(const std::string& path) {
  // An unreadable file returns false without logging; text that is not a JSON object also logs an
  // error.
  auto text = engine::Files::ReadAllBytes(path);
  if (!text) return false;
  auto doc = engine::JsonDocument::Parse(*text);
  if (!doc || !doc->root().IsObject()) {
    engine::Log::Error("Settings file is not a JSON object: " + path);
    return false;
  }
  auto root = doc->root();
  // Only a non-empty string replaces a setting, so a number or "" under "web_shop" keeps the
  // earlier value and the load still returns true.
  auto take = [&root](const char* key, std::string& into) {
    if (root[key].IsString() && !root.GetString(key).empty()) into = root.GetString(key);
  };
  take("production_server", productionServer);
  take("test_server", testServer);
  take("web_shop", webShop);
  take("maps_site", mapsSite);
  return true;
}

}  // namespace scooter
