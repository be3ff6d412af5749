/*
 * Puts the configurator's scene together in code and returns a struct of pointers into it. Build
 * goes from what is referred to towards what refers to it: the shared values and events, then the
 * camera and light, then the canvas with its panels, and last the controllers, which are handed
 * pointers to the earlier objects. The struct owns nothing, so it must not be used once the scene
 * is gone.
 */
#include "app/ConfiguratorScene.h"

#include <memory>

#include "app/DefaultParts.h"
#include "assembly/AssemblyTypes.h"
#include "assembly/ProductsManager.h"
#include "assembly/ScooterBuilder.h"
#include "assets/LoadManager.h"
#include "catalogue/ServerAPI.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "ui/BoolVariable.h"
#include "ui/GameEvent.h"
#include "ui/LanguageVariable.h"
#include "ui/SharedValueTypes.h"
#include "ui/UIManager.h"
#include "view/ARManager.h"

namespace scooter {

void ConfiguratorScene::RegisterTypes() {
  SharedValueTypes::Register();
  engine::TypeRegistry::RegisterComponent<UIManager>();
  AssemblyTypes::Register();
  engine::TypeRegistry::RegisterComponent<ARManager>();
  engine::TypeRegistry::RegisterComponent<LoadManager>();
  engine::TypeRegistry::RegisterComponent<ServerAPI>();
}

namespace {
template <class T>
T* Shared(engine::Scene& scene) {
  // The shared_ptr goes to the scene and only a raw pointer comes back, so the object lasts as
  // long as the scene keeps it and must not be deleted by its users.
  return scene.Keep(std::make_shared<T>());
}

engine::Node* Panel(engine::Scene& scene, const char* name, engine::Node* parent, bool shown) {
  engine::Node* n = scene.CreateNode(name, parent);
  // Set at creation, so a panel that starts hidden is hidden before the first frame.
  n->SetActive(shown);
  return n;
}
}  // namespace

ConfiguratorScene ConfiguratorScene::Build(engine::Scene& scene) {
  ConfiguratorScene s;
  s.scene = &scene;

  s.loggenInBoolVal = Shared<BoolVariable>(scene);
  s.scooterCompleteVar = Shared<BoolVariable>(scene);
  s.partsChanged = Shared<GameEvent>(scene);
  s.userChangedEvent = Shared<GameEvent>(scene);
  s.languageChanged = Shared<GameEvent>(scene);
  s.tapOutsideUI = Shared<GameEvent>(scene);
  s.languageVariable = Shared<LanguageVariable>(scene);

  // The camera looks at the build root from the front right, a little above the bar's
  // height, so the whole scooter fits the portrait view; the key light comes from above
  // the camera's left.
  s.mainCamera = scene.CreateNode("Main Camera");
  auto* camera = s.mainCamera->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(0.91f, 0.915f, 0.925f, 1.0f);
  camera->fieldOfView = 35.0f;
  camera->nearClipPlane = 0.05f;
  camera->farClipPlane = 50.0f;
  s.mainCamera->SetLocalPosition({1.91f, 1.15f, 1.72f});
  // LookAt turns the node from where it stands, so the position has to be set first. The target
  // lies about 2.5 away along the ground and 0.7 lower, which tilts the view down by roughly 16
  // degrees.
  s.mainCamera->LookAt({0, 0.45f, 0.1f});
  s.light = scene.CreateNode("Directional Light");
  auto* key = s.light->AddComponent<engine::Light>();
  key->intensity = 2.2f;
  key->color = engine::Color(1.0f, 0.97f, 0.93f);
  s.light->SetLocalEulerAngles({50, -150, 0});

  s.canvas = scene.CreateNode("Canvas");
  engine::Node* msgPanel = Panel(scene, "Panel_Msg", s.canvas, false);
  scene.CreateNode("Txt_Msg", msgPanel);
  engine::Node* shareBtn = Panel(scene, "Btn_Share", s.canvas, true);
  // The button is shown but starts in its inactive look: of the two images only one is on.
  Panel(scene, "Img_Active", shareBtn, false);
  Panel(scene, "Img_Inactive", shareBtn, true);

  engine::Node* controllers = scene.CreateNode("Controllers");
  s.ui = scene.CreateNode("UIManager", controllers)->AddComponent<UIManager>();
  s.ui->mainCamera = s.mainCamera;
  s.ui->languageVariable = s.languageVariable;
  s.ui->msgPanel = msgPanel;
  s.ui->shareBtn = shareBtn;
  s.ui->loadingBarConfigurator = Panel(scene, "LoadingBar_Configurator", s.canvas, false);
  s.ui->loadingBarLogin = Panel(scene, "LoadingBar_Login", s.canvas, false);
  s.ui->startLoadingPanel = Panel(scene, "Panel_StartLoading", s.canvas, false);
  s.ui->tutorialPanel = Panel(scene, "Panel_Tutorial", s.canvas, false);
  s.ui->offerToLogIn = Panel(scene, "Panel_OfferToLogIn", s.canvas, false);
  s.ui->offerToShare = Panel(scene, "Panel_OfferToShare", s.canvas, false);

  s.products = scene.CreateNode("ProductsManager", controllers)->AddComponent<ProductsManager>();
  // This must be the same event object that the builder gets below; with two separate ones, a
  // change raised by one controller would not reach the listeners of the other.
  s.products->partsChanges = s.partsChanged;

  s.builder = scene.CreateNode("ScooterBuilder", controllers)->AddComponent<ScooterBuilder>();
  s.builder->partsChanged = s.partsChanged;
  s.builder->scooterCompleteVar = s.scooterCompleteVar;

  s.loader = scene.CreateNode("LoadManager", controllers)->AddComponent<LoadManager>();
  // Takes both the loader and the builder by reference, so it can only run once the two exist.
  DefaultParts::Install(scene, *s.loader, *s.builder);
  s.ar = scene.CreateNode("ARManager", controllers)->AddComponent<ARManager>();

  s.api = scene.CreateNode("ServerAPI", controllers)->AddComponent<ServerAPI>();
  s.api->loggenInBoolVal = s.loggenInBoolVal;
  s.api->userChangedEvent = s.userChangedEvent;
  return s;
}

}  // namespace scooter
