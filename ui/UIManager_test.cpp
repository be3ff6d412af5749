/*
 * Drives a UIManager through a small scene frame by frame and checks what the user would see: the
 * message banner, the loading indicator, the share and log-in offers, the button dimming and the
 * card highlights. Time moves only through Scene::Step, so durations are checked by counting
 * frames. The tests wire plain nodes into the manager's fields and read their active state,
 * position or colour afterwards. Those for undo and redo add a ProductsManager whose selection and
 * history they set directly.
 */
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include "assembly/ProductsManager.h"
#include "catalogue/SaveLoad.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/widgets/Image.h"
#include "ui/BtnChangeProduct.h"

namespace scooter {
namespace {

using testing::TempDataDir;

// The order of the members matters. The temporary data folder is made before the scene and removed
// after it, so settings are read from and written to that folder, and the scene must exist before
// nodes are created in it.
struct UITest : ::testing::Test {
  TempDataDir data;
  engine::Scene scene;
  UIManager* ui = scene.CreateNode("UIManager")->AddComponent<UIManager>();
  engine::Node* banner = scene.CreateNode("Panel_Msg");
  engine::Node* bar = scene.CreateNode("LoadingBar");
  void SetUp() override {
    scene.CreateNode("Txt_Msg", banner);
    // The banner and the bar start hidden, so the tests can tell when the manager shows them.
    banner->SetActive(false);
    bar->SetActive(false);
    ui->msgPanel = banner;
    ui->loadingBarConfigurator = bar;
  }
  float BannerY() const { return banner->localPosition().y; }
};

TEST_F(UITest, TwoMessagesAreShownOneAfterTheOtherEachWithSlideInAndOut) {
  // Lets the component start before any message is timed, so that start-up does not fall inside
  // the measured frames.
  scene.Step(0.05f);
  ui->ShowMessage("first", 1.0f);
  ui->ShowMessage("second", 0.6f);
  // The first message goes on show at once, which is why the queue holds just the second.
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
  // A frame is 0.05 s, so one second is 20 frames and each 0.2 s slide takes 4, moving 200 / 4 =
  // 50 units a frame. The banner reaches 0 on the fourth frame, rests until 0.8 s and is back at
  // 200 on the twentieth.
  const float expected[] = {150, 100, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 100, 150, 200};
  for (int i = 0; i < 20; ++i) EXPECT_NEAR(ys[i], expected[i], 0.5f) << "frame " << i;

  scene.Step(0.05f);  // the first one's time is up: the second comes on
  EXPECT_EQ(ui->ShownMessageText(), "second");
  EXPECT_TRUE(ui->msgQueue.empty());
  // The new message starts with its full time; nothing is taken off for the frame that brought it
  // on.
  EXPECT_FLOAT_EQ(ui->msgTimer, 0.6f);
  // 0.6 s is 12 frames. As with the first message, one further step ends it, and with an empty
  // queue the banner is hidden.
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
  // The two seconds count from the call to ShowMessage, not from when the text appears. After 19
  // steps, 1.9 s, the offer is still closed; the twentieth opens it while the first message, which
  // lasts 5 s, is still showing.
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
  // Two shows need two hides, so one operation finishing does not take the bar away from another
  // that is still running.
  ui->HideLoadingBarConfigurator();
  EXPECT_TRUE(bar->activeSelf());
  EXPECT_EQ(ui->configLoadingBarCounter, 1);
  ui->HideLoadingBarConfigurator();
  EXPECT_FALSE(bar->activeSelf());
  EXPECT_EQ(ui->configLoadingBarCounter, 0);

  engine::LogCapture log;
  ui->HideLoadingBarConfigurator();
  // The count stays at 0 and does not drop to -1. From -1 the next show would only bring it back
  // to 0, and the bar would no longer match the work in progress.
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
  // Compares addresses: later calls must return the same object, or changes made through one
  // reference would be lost to the next caller.
  EXPECT_EQ(&ui->UserSettings(), &s);  // kept

  engine::Node* tutorial = scene.CreateNode("Tutorial");
  tutorial->SetActive(false);
  ui->tutorialPanel = tutorial;
  // With no settings file the manager keeps the defaults and opens the tutorial. Reading must not
  // create the file, or the next start would no longer count as a first run.
  scene.Step(0.1f);  // first run: no settings file
  EXPECT_TRUE(tutorial->activeSelf());
  EXPECT_EQ(ui->UserSettings().currencyCode, "AUD");
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::SettingsFilename)));

  scooter::UserSettings stored;
  stored.currencyCode = "EUR";
  stored.currencySubmited = true;
  ASSERT_TRUE(SaveLoad::SaveToFile(stored, SaveLoad::SettingsFilename));
  // A second scene stands in for the next launch: its new manager starts from the file just saved
  // and not from values held by the first.
  engine::Scene second;
  auto* ui2 = second.CreateNode("UIManager")->AddComponent<UIManager>();
  engine::Node* tutorial2 = second.CreateNode("Tutorial");
  // This panel is left active on purpose, so the check below shows that the manager hides it when
  // settings exist.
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

  // A complete build alone is not enough for the log-in offer; the last change must also have come
  // from the user.
  ui->lastChangeWasMadeByUser = true;
  ui->UpdateIncompleteStatus(true);
  EXPECT_TRUE(offer->activeSelf());
  EXPECT_TRUE(ui->OfferToLogInHasBeenShown());
  // Closes the offer as a user would. The same complete state reported again must not bring it
  // back.
  offer->SetActive(false);
  ui->UpdateIncompleteStatus(true);
  EXPECT_FALSE(offer->activeSelf());
}

// The undo, redo and clear buttons with their "Image" child, and a selection to read.
struct UndoRedoTest : UITest {
  ProductsManager* pm = scene.CreateNode("ProductsManager")->AddComponent<ProductsManager>();
  // These initialisers run after the UITest base is built, so the scene and the manager are
  // available. Each call stores the button's node in the manager's field and returns the image
  // whose alpha the tests read.
  engine::Image* undo = Button("Btn_Undo", ui->btnUndo);
  engine::Image* redo = Button("Btn_Redo", ui->btnRedo);
  engine::Image* clear = Button("Btn_Clear", ui->btnClear);
  engine::Image* Button(const char* name, engine::Ptr<engine::Node>& field) {
    engine::Node* b = scene.CreateNode(name);
    field = b;
    return scene.CreateNode("Image", b)->AddComponent<engine::Image>();
  }
};

// undoIndex is 1 when nothing has been undone and grows by one with each undo. With two actions,
// undo is available at 1 and 2 and spent at 3, while redo needs an index above 1. Clear depends on
// the selection alone.
TEST_F(UndoRedoTest, EachButtonIsDimmedExactlyWhenItsActionCannotRun) {
  struct Case {
    int actions, undoIndex, selected;
    float undoAlpha, redoAlpha, clearAlpha;
  } cases[] = {
      {0, 0, 0, 0.5f, 0.5f, 0.5f},  // nothing done yet
      {2, 1, 2, 1, 0.5f, 1},        // nothing undone: no redo
      {2, 2, 1, 1, 1, 1},           // one of two undone
      {2, 3, 0, 0.5f, 1, 0.5f},     // all undone, nothing selected
  };
  for (const Case& c : cases) {
    // The actions can be blank, because the cases differ in how many there are and not in what
    // they hold.
    pm->lastUserActions.assign(static_cast<size_t>(c.actions), UserAction{});
    pm->undoIndex = c.undoIndex;
    pm->selectedProducts.clear();
    for (int i = 0; i < c.selected; ++i)
      pm->selectedProducts.push_back(std::make_shared<Product>());
    ui->UpdateUndoRedoBtns();
    EXPECT_FLOAT_EQ(undo->color.a, c.undoAlpha) << c.actions << " " << c.undoIndex;
    EXPECT_FLOAT_EQ(redo->color.a, c.redoAlpha) << c.actions << " " << c.undoIndex;
    EXPECT_FLOAT_EQ(clear->color.a, c.clearAlpha) << c.selected;
    // Dimming must change the alpha and leave the colour itself alone.
    EXPECT_FLOAT_EQ(undo->color.r, 1);
  }
}

TEST_F(UndoRedoTest, AfterAResetOnlyTheResetCardsAreHighlightedAndClearIsDimmed) {
  engine::Node* parts = scene.CreateNode("Parts");
  ui->partsPanel = parts;
  // Builds a card with its highlight ring. A reset card has no product and ignores the id passed
  // in; a product card gets a Product carrying just that id.
  auto card = [&](int productId, bool reset, bool shown) {
    engine::Node* n = scene.CreateNode("Card", parts);
    engine::Node* ring = scene.CreateNode("Img_Active", n);
    auto* b = n->AddComponent<BtnChangeProduct>();
    b->resetProduct = reset;
    if (!reset) {
      b->product = std::make_shared<Product>();
      b->product->id = productId;
    }
    n->SetActive(shown);
    return std::make_pair(b, ring);
  };
  auto deckReset = card(0, true, true), forkReset = card(0, true, true);
  // One product card is hidden, so the reset is checked on inactive cards as well.
  auto deck = card(101, false, true), hiddenDeck = card(102, false, false);
  scene.Step(0.1f);

  // A separate object with the same id as the card's product, which shows that cards are matched
  // by id and not by pointer.
  auto picked = std::make_shared<Product>();
  picked->id = 101;
  pm->selectedProducts = {picked};
  pm->lastUserActions = {UserAction{}};
  pm->undoIndex = 1;
  ui->UpdateActiveProducts();
  EXPECT_TRUE(deck.first->isActive);
  EXPECT_TRUE(deck.second->activeSelf());
  EXPECT_FALSE(deckReset.first->isActive);
  EXPECT_FLOAT_EQ(clear->color.a, 1);

  // The selection and history are emptied here by the test, leaving the two reset calls to update
  // the look.
  pm->selectedProducts.clear();
  pm->lastUserActions.clear();
  pm->undoIndex = 0;
  ui->ResetActiveProducts();
  ui->ResetUndoRedoTrash();
  for (auto& [b, ring] : {deckReset, forkReset}) {
    EXPECT_TRUE(b->isActive);
    EXPECT_TRUE(ring->activeSelf());
  }
  for (auto& [b, ring] : {deck, hiddenDeck}) {
    EXPECT_FALSE(b->isActive);
    EXPECT_FALSE(ring->activeSelf());
  }
  EXPECT_FLOAT_EQ(clear->color.a, 0.5f);
  EXPECT_FLOAT_EQ(undo->color.a, 0.5f);
}

TEST_F(UITest, HoldingTheBackKeyQuitsTheApp) {
  // The quit request is global, so it is cleared before the test and again at the end, where the
  // key is released too. Otherwise either could carry over into another test.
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
