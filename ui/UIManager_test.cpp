#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "catalogue/SaveLoad.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"

namespace scooter {
namespace {

using testing::TempDataDir;

struct UITest : ::testing::Test {
  TempDataDir data;
  engine::Scene scene;
  UIManager* ui = scene.CreateNode("UIManager")->AddComponent<UIManager>();
  engine::Node* banner = scene.CreateNode("Panel_Msg");
  engine::Node* bar = scene.CreateNode("LoadingBar");
  void SetUp() override {
    scene.CreateNode("Txt_Msg", banner);
    banner->SetActive(false);
    bar->SetActive(false);
    ui->msgPanel = banner;
    ui->loadingBarConfigurator = bar;
  }
  float BannerY() const { return banner->localPosition().y; }
};

TEST_F(UITest, TwoMessagesAreShownOneAfterTheOtherEachWithSlideInAndOut) {
  scene.Step(0.05f);
  ui->ShowMessage("first", 1.0f);
  ui->ShowMessage("second", 0.6f);
  EXPECT_TRUE(ui->needShowMsg);
  EXPECT_TRUE(banner->activeSelf());
  EXPECT_EQ(ui->ShownMessageText(), "first");
  EXPECT_EQ(ui->msgQueue.size(), 1u);

  // Slide in over 0.2 s from 200 units above, rest, slide out over the last 0.2 s.
  std::vector<float> ys;
  for (int i = 0; i < 20; ++i) {
    scene.Step(0.05f);
    ys.push_back(BannerY());
    EXPECT_EQ(ui->ShownMessageText(), "first") << i;
  }
  const float expected[] = {150, 100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 100, 150, 200};
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(ys[i], expected[i], 0.5f) << "frame " << i;

  scene.Step(0.05f);  // the first one's time is up: the second comes on
  EXPECT_EQ(ui->ShownMessageText(), "second");
  EXPECT_TRUE(ui->msgQueue.empty());
  EXPECT_FLOAT_EQ(ui->msgTimer, 0.6f);
  for (int i = 0; i < 12; ++i) scene.Step(0.05f);
  scene.Step(0.05f);
  EXPECT_FALSE(ui->needShowMsg);
  EXPECT_FALSE(banner->activeSelf());
  EXPECT_EQ(ui->ShownMessageText(), "");
}

TEST_F(UITest, SavedSuccessfullyOpensTheShareOfferTwoSecondsLaterEvenBehindAnotherMessage) {
  engine::Node* offer = scene.CreateNode("OfferToShare");
  offer->SetActive(false);
  ui->offerToShare = offer;
  scene.Step(0.1f);
  ui->ShowMessage("Login Successful", 5);
  ui->ShowMessage("Saved successfully", 5);
  EXPECT_EQ(ui->ShownMessageText(), "Login Successful");
  for (int i = 0; i < 19; ++i) scene.Step(0.1f);
  EXPECT_FALSE(offer->activeSelf());
  scene.Step(0.1f);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_EQ(ui->ShownMessageText(), "Login Successful");
}

TEST_F(UITest, TheConfiguratorIndicatorIsCountedAndIgnoresAnUnmatchedHide) {
  ui->ShowLoadingBarForConfigurator();
  ui->ShowLoadingBarForConfigurator();
  EXPECT_TRUE(bar->activeSelf());
  ui->HideLoadingBarConfigurator();
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(ui->configLoadingBarCounter, 1);
  ui->HideLoadingBarConfigurator();
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(ui->configLoadingBarCounter, 0);

  engine::LogCapture log;
  ui->HideLoadingBarConfigurator();
  EXPECT_EQ(ui->configLoadingBarCounter, 0);
  EXPECT_TRUE(log.ContainsPart("without a matching show"));
  ui->ShowLoadingBarForConfigurator();
  ui->HideLoadingBarConfigurator();
  EXPECT_FALSE(bar->activeSelf());  // the earlier extra hide did not unbalance the count
}

TEST_F(UITest, UserSettingsAreMadeOnFirstUseAndStartReadsTheFileWithoutWritingIt) {
  EXPECT_EQ(ui->userSettings, nullptr);
  scooter::UserSettings& s = ui->UserSettings();
  EXPECT_EQ(s.currencyCode, "AUD");
  EXPECT_FALSE(s.currencySubmited);
  EXPECT_EQ(s.preferredLanguage, LanguageCode::English);
  EXPECT_EQ(&ui->UserSettings(), &s);  // kept

  engine::Node* tutorial = scene.CreateNode("Tutorial");
  tutorial->SetActive(false);
  ui->tutorialPanel = tutorial;
  scene.Step(0.1f);  // first run: no settings file
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_EQ(ui->UserSettings().currencyCode, "AUD");
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::SettingsFilename)));

  scooter::UserSettings stored;
  stored.currencyCode = "EUR";
  stored.currencySubmited = true;
  ASSERT_TRUE(SaveLoad::SaveToFile(stored, SaveLoad::SettingsFilename));
  engine::Scene second;
  auto* ui2 = second.CreateNode("UIManager")->AddComponent<UIManager>();
  engine::Node* tutorial2 = second.CreateNode("Tutorial");
  ui2->tutorialPanel = tutorial2;
  second.Step(0.1f);
  EXPECT_FALSE(tutorial2->activeSelf());
  EXPECT_EQ(ui2->UserSettings().currencyCode, "EUR");
  EXPECT_TRUE(ui2->UserSettings().currencySubmited);
}

TEST_F(UITest, ACompleteBuildShowsTheShareLookAndTheLogInOfferOncePerRun) {
  engine::Node* share = scene.CreateNode("ShareBtn");
  engine::Node* active = scene.CreateNode("Img_Active", share);
  engine::Node* inactive = scene.CreateNode("Img_Inactive", share);
  engine::Node* offer = scene.CreateNode("OfferToLogIn");
  offer->SetActive(false);
  ui->shareBtn = share;
  ui->offerToLogIn = offer;

  ui->UpdateIncompleteStatus(false);
  EXPECT_FALSE(active->activeSelf());
  EXPECT_TRUE(inactive->activeSelf());
  ui->UpdateIncompleteStatus(true);  // completed by loading a build: no offer
  EXPECT_TRUE(active->activeSelf());
  EXPECT_FALSE(inactive->activeSelf());
  EXPECT_FALSE(offer->activeSelf());

  ui->lastChangeWasMadeByUser = true;
  ui->UpdateIncompleteStatus(true);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_TRUE(ui->OfferToLogInHasBeenShown());
  offer->SetActive(false);
  ui->UpdateIncompleteStatus(true);
  EXPECT_FALSE(offer->activeSelf());
}

TEST_F(UITest, HoldingTheBackKeyQuitsTheApp) {
  engine::Application::ResetQuit();
  scene.Step(0.1f);
  EXPECT_FALSE(engine::Application::quitRequested());
  engine::Input::FeedKey(engine::KeyCode::Escape, true);
  scene.Step(0.1f);
  EXPECT_TRUE(engine::Application::quitRequested());
  engine::Input::FeedKey(engine::KeyCode::Escape, false);
  engine::Application::ResetQuit();
}

}  // namespace
}  // namespace scooter
