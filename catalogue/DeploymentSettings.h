#pragma once

#include <string>

namespace scooter {

// The four deployment settings: the configurator server (production and test), the web
// shop and the maps site. Read from "settings.json" of the app's data folder; command-line
// flags may override them afterwards.
struct DeploymentSettings {
  std::string productionServer = "http://127.0.0.1:8080";
  std::string testServer = "http://127.0.0.1:8081";
  std::string webShop = "http://127.0.0.1:8080";
  std::string mapsSite = "http://127.0.0.1:8080/maps";

  // The settings in use; loaded from the data folder on first use.
  static DeploymentSettings& Current();
  // Reads the file's "production_server", "test_server", "web_shop" and "maps_site"; keys
  // that are missing keep their earlier values. False when the file is absent or not JSON.
  bool LoadFrom(const std::string& path);
};

}  // namespace scooter
