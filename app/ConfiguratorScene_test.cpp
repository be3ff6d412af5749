/*
 * Runs the configurator's scene without a window or a server and checks its wiring, the default
 * scooter, the saved build, the spinners, the list chips and the answer to a broken scene file. A
 * test first makes a temporary data folder and points the settings at its content, because Build
 * and the first frames read them, then steps the scene by hand at 1/60 s and looks at the
 * controllers and nodes. The controllers are reached through single instances and the settings are
 * shared by the process, so what one test sets can be seen by the next.
 */
#include "app/ConfiguratorScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "catalogue/SaveLoad.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/device/Files.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/widgets/RectTransform.h"
#include "ui/ActiveTab.h"
#include "ui/LibraryPanel.h"
#include "ui/RotateLoadingBar.h"
#include "ui/UIManager.h"
#include "view/ARManager.h"

namespace scooter {
namespace {

// The packaged test catalogue, with a server address on which nothing answers.
void UseTestCatalogueOffline() {
  engine::Settings::Set(engine::Settings::kProductionServer, "http://127.0.0.1:1");
  engine::Application::SetDataPath(CATALOGUE_TESTDATA);
}

TEST(ConfiguratorSceneTest, HoldsTheControllersTheCameraAndTheLight) {
  // Declared before the scene, so it is destroyed after it and the folder outlives everything that
  // may still write there.
  testing::TempDataDir data;
  UseTestCatalogueOffline();
  ConfiguratorScene::RegisterTypes();
  for (const char* type :
       {"UIManager", "ProductsManager", "ScooterBuilder", "LoadManager", "ServerAPI"})
    EXPECT_TRUE(engine::TypeRegistry::HasComponent(type)) << type;

  engine::Scene scene;
  ConfiguratorScene s = ConfiguratorScene::Build(scene);
  EXPECT_EQ(UIManager::Instance(), s.ui);
  EXPECT_EQ(ServerAPI::Instance(), s.api);
  EXPECT_EQ(ProductsManager::Instance(), s.products);
  EXPECT_EQ(ScooterBuilder::Instance(), s.builder);
  EXPECT_EQ(LoadManager::Instance(), s.loader);
  EXPECT_EQ(scene.Find("Main Camera"), s.mainCamera);
  EXPECT_EQ(scene.Find("Directional Light"), s.light);
  EXPECT_EQ(s.api->loggenInBoolVal, s.loggenInBoolVal);
  EXPECT_EQ(s.builder->partsChanged, s.products->partsChanges);
  EXPECT_NE(scene.Find("Canvas/Panel_Msg/Card/Txt_Msg"), nullptr);
  // The library's builder fills the Library page's panel.
  engine::Node* library = scene.Find("Canvas/BottomSheet/Pages/Page_Library");
  ASSERT_NE(library, nullptr);
  ASSERT_NE(library->GetComponent<LibraryPanel>(), nullptr);
  EXPECT_EQ(s.ui->libraryPanel.get(), library->GetComponent<LibraryPanel>());
  // The controllers start in the first frame, so the checks below need one step first.
  scene.Step(1.0f / 60);
  EXPECT_EQ(scene.Find("ObjParent"), s.builder->objParent.get());  // the build root
  EXPECT_EQ(s.ar->movableObject, s.builder->objParent);            // AR moves it
  EXPECT_FALSE(s.scooterCompleteVar->Value());
}

// The default scooter after start-up: every part in the build root, both wheels on the
// ground, the deck level, and the whole build inside the camera's view.
// Both sources of default parts: the content's generated models (when the build made them)
// and the parts made in code when there are none.
class DefaultScooterTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // True sends the search for generated models to a folder that does not exist, which leaves the
    // parts made in code. False clears the variable, so a value from outside the test cannot
    // decide the source.
    if (GetParam())
      setenv("SCOOTER_GENERATED_CONTENT_DIR", "/nonexistent-content", 1);
    else
      unsetenv("SCOOTER_GENERATED_CONTENT_DIR");
  }
  // The environment belongs to the whole process, so the variable is cleared for the tests that
  // run later.
  void TearDown() override { unsetenv("SCOOTER_GENERATED_CONTENT_DIR"); }
};
INSTANTIATE_TEST_SUITE_P(Sources, DefaultScooterTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MadeInCode" : "Content"; });

TEST_P(DefaultScooterTest, ShowsTheDefaultScooterStandingInTheView) {
  testing::TempDataDir data;
  UseTestCatalogueOffline();
  engine::Scene scene;
  ConfiguratorScene s = ConfiguratorScene::Build(scene);
  // Start-up has no fixed length, so this steps until the catalogue is ready, but for no more than
  // 600 frames, or ten seconds of scene time, so that a load that never ends cannot hang the test.
  for (int i = 0; i < 600 && !s.api->IsReady(); ++i) scene.Step(1.0f / 60);
  scene.Run(10, 1.0f / 60);
  ScooterBuilder& b = *s.builder;
  for (engine::Node* n :
       {b.deck.get(), b.fork.get(), b.frontWheel.get(), b.rearWheel.get(), b.headset.get(),
        b.clamp.get(), b.handlebar.get(), b.leftGrip.get(), b.rightGrip.get()}) {
    // An ASSERT, because the next line would dereference a null part.
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->parent(), b.objParent.get());
  }
  auto lowest = [](engine::Node* n) {
    // A node without any mesh keeps this huge value, so the check against the ground fails instead
    // of passing on nothing.
    float y = 1e9f;
    for (auto* r : n->GetComponentsInChildren<engine::MeshRenderer>())
      y = std::min(y, r->bounds().min().y);
    return y;
  };
  // The front wheel leans with the fork, so its box reaches lower; its axle height tells.
  EXPECT_NEAR(lowest(b.rearWheel.get()), 0.0f, 2e-3f);
  EXPECT_NEAR(b.frontWheel->position().y, b.rearWheel->position().y, 1e-4f);
  EXPECT_GT(b.frontWheel->position().z, 0.25f);  // in front
  EXPECT_LT(b.rearWheel->position().z, -0.2f);   // behind
  EXPECT_GT(b.leftGrip->position().y, 0.75f);    // bar at riding height
  // The grips mirror each other about the plane x = 0, so one x must be the negative of the other.
  EXPECT_NEAR(b.leftGrip->position().x, -b.rightGrip->position().x, 1e-4f);
  EXPECT_NEAR(b.shadowFWheelTransform->position().y, 0.0f, 2e-3f);  // shadows on the ground

  auto* camera = s.mainCamera->GetComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  std::vector<engine::MeshRenderer*> parts;
  for (engine::Node* n :
       {b.deck.get(), b.fork.get(), b.frontWheel.get(), b.rearWheel.get(), b.headset.get(),
        b.clamp.get(), b.handlebar.get(), b.leftGrip.get(), b.rightGrip.get()})
    for (auto* r : n->GetComponentsInChildren<engine::MeshRenderer>()) parts.push_back(r);
  for (auto* r : parts) {
    engine::Bounds box = r->bounds();
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the corner number pick the larger or smaller side on each axis: corner
      // 5, binary 101, is the largest x, smallest y and largest z.
      engine::Vector3 p(corner & 1 ? box.max().x : box.min().x,
                        corner & 2 ? box.max().y : box.min().y,
                        corner & 4 ? box.max().z : box.min().z);
      engine::Vector3 v = camera->WorldToViewportPoint(p);
      // Depth is checked on its own, because a point behind the camera can still project to x and
      // y inside the view.
      EXPECT_GT(v.z, 0.0f) << r->node()->name();
      EXPECT_TRUE(v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f)
          << r->node()->name() << " at " << v.x << ", " << v.y;
    }
  }
}

// Two runs of the app over one data folder: the build and the currency chosen in the first
// come back in the second.
TEST(ConfiguratorSceneTest, ABuildChosenInOneRunIsRestoredInTheNext) {
  testing::TempDataDir data;
  UseTestCatalogueOffline();
  {
    engine::Scene scene;
    ConfiguratorScene s = ConfiguratorScene::Build(scene);
    scene.Run(5, 1.0f / 60);
    ASSERT_TRUE(s.api->IsReady());
    ASSERT_TRUE(s.products->SelectProduct(701));
    ASSERT_TRUE(s.products->SelectProduct(101, "APX-DECK-BLU"));
    s.ui->UserSettings().currencyCode = "NZD";
    // Going to the background is the moment at which the build and the settings are saved, so it
    // plays the part of leaving the app.
    scene.SetApplicationPaused(true);
  }
  // Starts before the second scene is built, so the messages of its start-up are caught and those
  // of the first run are not.
  engine::LogCapture log;
  engine::Scene scene;
  ConfiguratorScene s = ConfiguratorScene::Build(scene);
  scene.Run(5, 1.0f / 60);
  ASSERT_TRUE(s.api->IsReady());
  EXPECT_EQ(s.ui->configLoadingBarCounter, 0);
  EXPECT_FALSE(s.ui->loadingBarConfigurator->activeSelf());
  EXPECT_FALSE(s.ui->tutorialPanel->activeSelf());  // not a first run any more
  EXPECT_EQ(s.ui->UserSettings().currencyCode, "NZD");
  // An ASSERT, because the lines below index into the list. Product 101 is expected in front
  // although 701 was chosen first, so the list does not follow the order of choosing.
  ASSERT_EQ(s.products->selectedProducts.size(), 2u);
  EXPECT_EQ(s.products->selectedProducts[0]->id, 101);
  EXPECT_EQ(s.products->selectedProducts[1]->id, 701);
  EXPECT_EQ(s.products->selectedProducts[0]->selOptionValue->sku, "APX-DECK-BLU");
  // The log shows that the restored products reached the builder and the UI, and not only the list
  // of selected products.
  EXPECT_TRUE(log.ContainsPart("ScooterBuilder.ChangeBoard(101)"));
  EXPECT_TRUE(log.ContainsPart("UIManager.UpdateActiveProducts()"));
}

// Both waiting indicators of the build view spin about their own centre while shown, in
// steps of 45 degrees, and stand still once hidden.
TEST(ConfiguratorSceneTest, TheWaitingIndicatorsSpinWhileShown) {
  testing::TempDataDir data;
  UseTestCatalogueOffline();
  engine::Scene scene;
  ConfiguratorScene s = ConfiguratorScene::Build(scene);
  scene.Run(5, 1.0f / 60);
  ASSERT_TRUE(s.api->IsReady());
  UIManager& ui = *s.ui;
  struct Case {
    const char* name;
    engine::Ptr<engine::Node> panel;
    std::function<void(bool)> show;
  };
  // Each case pairs a panel with the calls that show and hide it, so one loop body tests both.
  const Case cases[] = {
      {"compatibility update", ui.compatibilityUpdateMessage,
       [&](bool b) { ui.SetCompatibilityUpdateVisibility(b, 22); }},
      {"configurator loading", ui.loadingBarConfigurator,
       [&](bool b) { b ? ui.ShowLoadingBarForConfigurator() : ui.HideLoadingBarConfigurator(); }},
  };
  auto angle = [](engine::Node* n) { return n->localEulerAngles().z; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.panel);
    engine::Node* spinner = c.panel->Find("Img_Spinner");
    ASSERT_NE(spinner, nullptr);
    EXPECT_NE(spinner->GetComponent<RotateLoadingBar>(), nullptr);
    auto* rect = spinner->GetComponent<engine::RectTransform>();
    c.show(true);
    scene.Step(1.0f / 60);
    EXPECT_TRUE(spinner->activeInHierarchy());
    engine::UIRect before = rect->WorldRect();
    float start = angle(spinner);
    std::set<int> seen;
    for (int i = 0; i < 60; ++i) {
      scene.Step(1.0f / 60);
      // fmod keeps the sign of its first argument, so 720 is added to keep it positive once the
      // angle has wrapped: from 90 to 45 gives -45 + 720 = 675, which is 315 degrees turned.
      float turned = std::fmod(angle(spinner) - start + 720.0f, 360.0f);
      // The turn should be a multiple of 45, but rounding may leave it just below one. Adding 1
      // moves the expected remainder away from the wrap: 89.99 gives 0.99, close to 1, where
      // without the shift it would give 44.99 and fail.
      EXPECT_NEAR(std::fmod(turned + 1.0f, 45.0f), 1.0f, 0.05f) << "steps of 45 degrees";
      // The remainder folds a turn of 359.99, rounded to 360, into 0, so one position is not
      // counted as two.
      seen.insert(static_cast<int>(std::lround(turned)) % 360);
    }
    EXPECT_GE(seen.size(), 4u) << "one second turns it through several steps";
    engine::UIRect after = rect->WorldRect();
    // A pivot away from the middle would carry the centre of the box around with the turn.
    EXPECT_NEAR(after.center().x, before.center().x, 0.5f) << "it turns about its centre";
    EXPECT_NEAR(after.center().y, before.center().y, 0.5f);
    c.show(false);
    scene.Step(1.0f / 60);
    EXPECT_FALSE(c.panel->activeSelf());
    // Read after the step that follows hiding, and compared exactly below, since nothing may touch
    // the angle of a hidden spinner.
    float stopped = angle(spinner);
    scene.Run(30, 1.0f / 60);
    EXPECT_EQ(angle(spinner), stopped) << "a hidden spinner stands still";
  }
}

// A list chip's ring follows its list, also when the chip's tab is closed by a second tap.
TEST(ConfiguratorSceneTest, AListChipsRingIsShownExactlyWhileItsListIs) {
  testing::TempDataDir data;
  UseTestCatalogueOffline();
  engine::Scene scene;
  ConfiguratorScene s = ConfiguratorScene::Build(scene);
  scene.Run(5, 1.0f / 60);
  engine::Node* page = scene.Find("Canvas/BottomSheet/Pages/Page_Builds");
  ASSERT_NE(page, nullptr);
  s.api->logged = true;  // the lists are shown to a signed-in shopper
  page->SetActive(true);
  scene.Step(1.0f / 60);
  // Gives null for a missing chip as well as for one without an ActiveTab, and the ASSERT below
  // stops the test in both cases.
  auto chip = [&](const char* name) {
    engine::Node* n = page->Find(std::string("Header/Sections/") + name);
    return n ? n->GetComponent<ActiveTab>() : nullptr;
  };
  ActiveTab* own = chip("Chip_Own");
  ActiveTab* pub = chip("Chip_Public");
  ASSERT_TRUE(own && pub && own->catPanel);
  auto marked = [](ActiveTab* t) { return t->node()->Find("Img_Active")->activeSelf(); };

  // The steps run in this order on one scene, and each starts from the state the last one left:
  // the second tap on the public chip closes its list and leaves neither ring on. A null tap only
  // checks the state at the start.
  struct Step {
    const char* what;
    ActiveTab* tap;
    bool own, pub;
  } steps[] = {{"start", nullptr, true, false},
               {"public", pub, false, true},
               {"public again: closed", pub, false, false},
               {"own", own, true, false}};
  for (const Step& st : steps) {
    if (st.tap) st.tap->Onclick();
    scene.Step(1.0f / 60);
    EXPECT_EQ(marked(own), st.own) << st.what;
    EXPECT_EQ(marked(pub), st.pub) << st.what;
    EXPECT_EQ(own->catPanel->activeSelf(), st.own) << st.what;
  }
}

}  // namespace
}  // namespace scooter

namespace scooter {
namespace {

TEST(ConfiguratorSceneTest, ABrokenSceneFileStopsWithOneMessageNamingItsPlace) {
  testing::TempDataDir data;
  std::string content = data.path + "/content";
  // The text is well-formed JSON; it is the field useTsesApi that the load has to refuse, and the
  // message must lead to it by file, node path and field name.
  ASSERT_TRUE(engine::Files::WriteAllBytes(content + "/scenes/configurator.json",
                                           R"({"nodes": [{"name": "Controllers", "children": [
           {"name": "ServerAPI", "components": [{"type": "ServerAPI", "useTsesApi": true}]}]}]})"));
  engine::Application::SetDataPath(content);
  engine::Scene scene;
  std::string error;
  ConfiguratorScene s = ConfiguratorScene::Build(scene, &error);
  EXPECT_EQ(s.api, nullptr);
  EXPECT_NE(error.find("configurator.json"), std::string::npos) << error;
  EXPECT_NE(error.find("/Controllers/ServerAPI"), std::string::npos) << error;
  EXPECT_NE(error.find("useTsesApi"), std::string::npos) << error;
  EXPECT_TRUE(scene.RootNodes().empty());  // nothing of a broken file reaches the scene
  // The path is shared by the process and still points into the temporary folder, which goes away
  // with this test, so it is set back for the tests that follow.
  engine::Application::SetDataPath("");
}

}  // namespace
}  // namespace scooter
