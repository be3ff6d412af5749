#include "app/ConfiguratorScene.h"

#include <gtest/gtest.h>

#include "catalogue/SaveLoad.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {
namespace {

TEST(ConfiguratorSceneTest, HoldsTheControllersTheCameraAndTheLight) {
  testing::TempDataDir data;
  engine::Settings::Set(engine::Settings::kProductionServer, "http://127.0.0.1:1");
  engine::Application::SetDataPath(CATALOGUE_TESTDATA);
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
  EXPECT_NE(scene.Find("Canvas/Panel_Msg/Txt_Msg"), nullptr);
  scene.Step(1.0f / 60);
  EXPECT_EQ(scene.Find("ObjParent"), s.builder->objParent.get());  // the build root
  EXPECT_FALSE(s.scooterCompleteVar->Value());
}

// Two runs of the app over one data folder: the build and the currency chosen in the first
// come back in the second.
TEST(ConfiguratorSceneTest, ABuildChosenInOneRunIsRestoredInTheNext) {
  testing::TempDataDir data;
  engine::Application::SetDataPath(CATALOGUE_TESTDATA);
  engine::Settings::Set(engine::Settings::kProductionServer, "http://127.0.0.1:1");
  {
    engine::Scene scene;
    ConfiguratorScene s = ConfiguratorScene::Build(scene);
    scene.Run(5, 1.0f / 60);
    ASSERT_TRUE(s.api->IsReady());
    ASSERT_TRUE(s.products->SelectProduct(701));
    ASSERT_TRUE(s.products->SelectProduct(101, "APX-DECK-BLU"));
    s.ui->UserSettings().currencyCode = "NZD";
    scene.SetApplicationPaused(true);
  }
  engine::LogCapture log;
  engine::Scene scene;
  ConfiguratorScene s = ConfiguratorScene::Build(scene);
  scene.Run(5, 1.0f / 60);
  ASSERT_TRUE(s.api->IsReady());
  EXPECT_EQ(s.ui->configLoadingBarCounter, 0);
  EXPECT_FALSE(s.ui->loadingBarConfigurator->activeSelf());
  EXPECT_FALSE(s.ui->tutorialPanel->activeSelf());  // not a first run any more
  EXPECT_EQ(s.ui->UserSettings().currencyCode, "NZD");
  ASSERT_EQ(s.products->selectedProducts.size(), 2u);
  EXPECT_EQ(s.products->selectedProducts[0]->id, 101);
  EXPECT_EQ(s.products->selectedProducts[1]->id, 701);
  EXPECT_EQ(s.products->selectedProducts[0]->selOptionValue->sku, "APX-DECK-BLU");
  EXPECT_TRUE(log.ContainsPart("ScooterBuilder.ChangeBoard(101)"));
  EXPECT_TRUE(log.ContainsPart("UIManager.UpdateActiveProducts()"));
}

}  // namespace
}  // namespace scooter
