/*
 * Builds a scene with the UI, server, products, builder and loading controllers, each on its own
 * node, and wires them to shared variables, events and panels. The content path, data path and
 * server addresses go in through static calls, not through the scene, so they are set before the
 * controllers that may read them are created. No frame is stepped here: a test steps the scene
 * itself once it has changed what it needs.
 */
#pragma once

// The configurator's single controllers in a headless scene, over a catalogue folder and a
// fresh persistent-data folder, for tests.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "catalogue/ServerAPI.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Settings.h"
#include "ui/BoolVariable.h"
#include "ui/GameEvent.h"
#include "ui/UIManager.h"

namespace scooter::testing {

struct TempDataDir {
  std::string path;
  TempDataDir() {
    // mkdtemp writes the unique suffix over the X characters in place, so the template has to be a
    // writable array, not a literal.
    char tmpl[] = "/tmp/scooter_test_XXXXXX";
    path = mkdtemp(tmpl);
    engine::Application::SetPersistentDataPath(path);
  }
  ~TempDataDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

struct TestControllers {
  // Declared before the scene, so the folder exists before the controllers and is removed only
  // after the scene is destroyed.
  TempDataDir data;
  engine::Scene scene;
  std::shared_ptr<BoolVariable> loggedIn = std::make_shared<BoolVariable>();
  std::shared_ptr<BoolVariable> scooterComplete = std::make_shared<BoolVariable>();
  std::shared_ptr<GameEvent> partsChanged = std::make_shared<GameEvent>();
  UIManager* ui = nullptr;
  ServerAPI* api = nullptr;
  ProductsManager* products = nullptr;
  ScooterBuilder* builder = nullptr;
  LoadManager* loader = nullptr;
  engine::Node* loadingBar = nullptr;
  engine::Node* msgPanel = nullptr;

  explicit TestControllers(const std::string& contentDir = CATALOGUE_TESTDATA) {
    engine::Application::SetDataPath(contentDir);
    // Nothing listens there: the start-up request fails at once. Tests that look at it
    // point the addresses at their own server.
    engine::Settings::Set(engine::Settings::kProductionServer, "http://127.0.0.1:1");
    engine::Settings::Set(engine::Settings::kTestServer, "http://127.0.0.1:1");
    // The controllers get raw pointers to these three, and the members here are released before
    // the scene, so the scene is handed a shared_ptr to each.
    scene.Keep(loggedIn);
    scene.Keep(scooterComplete);
    scene.Keep(partsChanged);
    engine::Node* canvas = scene.CreateNode("Canvas");
    loadingBar = scene.CreateNode("LoadingBarConfigurator", canvas);
    loadingBar->SetActive(false);
    msgPanel = scene.CreateNode("Panel_Msg", canvas);
    scene.CreateNode("Txt_Msg", msgPanel);
    msgPanel->SetActive(false);

    ui = scene.CreateNode("UIManager")->AddComponent<UIManager>();
    ui->loadingBarConfigurator = loadingBar;
    ui->msgPanel = msgPanel;
    api = scene.CreateNode("ServerAPI")->AddComponent<ServerAPI>();
    api->loggenInBoolVal = loggedIn.get();
    products = scene.CreateNode("ProductsManager")->AddComponent<ProductsManager>();
    products->partsChanges = partsChanged.get();
    builder = scene.CreateNode("ScooterBuilder")->AddComponent<ScooterBuilder>();
    builder->partsChanged = partsChanged.get();
    builder->scooterCompleteVar = scooterComplete.get();
    loader = scene.CreateNode("LoadManager")->AddComponent<LoadManager>();
  }
};

}  // namespace scooter::testing
