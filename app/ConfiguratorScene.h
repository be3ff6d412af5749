#pragma once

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

// The configurator's scene, built in code in one place until it is loaded from a scene
// file: the single controllers, the shared values and event channels they are wired to,
// the panels the UI controller shows and hides, and the main camera and the light.
class ConfiguratorScene {
 public:
  // Makes the component and data object types creatable by name.
  static void RegisterTypes();
  // Fills `scene`. The controllers start in the first frame, the UI first so that the
  // start-up request carries the stored currency.
  static ConfiguratorScene Build(engine::Scene& scene);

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
