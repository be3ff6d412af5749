#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace scooter {

class ARManager;
class BoolVariable;
class GameEvent;
class LanguageVariable;
class LoadManager;
class ProductsManager;
class ScooterBuilder;
class ServerAPI;
class UIManager;

// The configurator's scene, loaded from the scene file "scenes/configurator.json" of the
// packaged content: the single controllers, the shared values and event channels they are
// wired to, the panels the UI controller shows and hides, and the main camera and the light.
class ConfiguratorScene {
 public:
  // Makes the component and data object types creatable by name.
  static void RegisterTypes();
  // Fills `scene` from the scene file. The controllers start in the first frame, the UI first
  // so that the start-up request carries the stored currency. A broken scene file leaves
  // `api` null and gives the one message naming the file, node and field.
  static ConfiguratorScene Build(engine::Scene& scene, std::string* error = nullptr);
  // The scene file: the data folder's, else the one packaged with the install.
  static std::string SceneFile();

  // Nothing loads: no loading indicator is up, no HTTP transfer runs, no part task is pending.
  bool Idle() const;

  engine::Scene* scene = nullptr;
  UIManager* ui = nullptr;
  ProductsManager* products = nullptr;
  ScooterBuilder* builder = nullptr;
  LoadManager* loader = nullptr;
  ARManager* ar = nullptr;
  ServerAPI* api = nullptr;
  BoolVariable* loggenInBoolVal = nullptr;
  BoolVariable* scooterCompleteVar = nullptr;
  GameEvent* partsChanged = nullptr;
  GameEvent* userChangedEvent = nullptr;
  GameEvent* languageChanged = nullptr;
  GameEvent* tapOutsideUI = nullptr;
  LanguageVariable* languageVariable = nullptr;
  engine::Node* mainCamera = nullptr;
  engine::Node* light = nullptr;
  engine::Node* canvas = nullptr;
};

}  // namespace scooter
