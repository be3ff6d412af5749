// The buttons that guard saving and loading, and the save panel after a finished build.
#include <gtest/gtest.h>

#include "engine/device/Analytics.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Sprite.h"
#include "ui/ActiveTab.h"
#include "ui/BtnLoad.h"
#include "ui/BtnSave.h"
#include "ui/LoginSaveOfferContentSwitch.h"
#include "ui/SavePanel.h"
#include "ui/UIColorState.h"
#include "ui/testdata/BuildListFixture.h"

namespace scooter {
namespace {

// The two sprites are separate objects, so comparing pointers tells which of them a button shows.
struct SaveGuardsTest : ::testing::Test, testing::BuildListFixture {
  std::shared_ptr<engine::Sprite> open = std::make_shared<engine::Sprite>();
  std::shared_ptr<engine::Sprite> locked = std::make_shared<engine::Sprite>();
};

// Runs all four combinations of sign-in and finished build. They also fix the order of the checks:
// with both missing, the shopper is told to finish the build first, and the sign-in is asked for
// once the build is complete.
TEST_F(SaveGuardsTest, SaveSaysWhatIsMissingAndOpensOnlyForASignedInShopperWithAFinishedBuild) {
  engine::Node* n = c.scene.CreateNode("Btn_Save");
  auto* save = n->AddComponent<BtnSave>();
  save->normalSprite = open;
  save->lockedSprite = locked;
  save->imageToChange = n->AddComponent<engine::Image>();
  // The button is given the same shared variables that the loop below changes, so no other call is
  // needed to pass on a new state.
  save->loggedIn = c.loggedIn.get();
  save->scooterComplete = c.scooterComplete.get();
  // Each listener adds its own word, so comparing the list with a single expected word also proves
  // that no second event ran on the same click.
  std::vector<std::string> ran;
  save->onUserNotLogged.AddListener([&] { ran.push_back("log in"); });
  save->onScooterIncomplete.AddListener([&] { ran.push_back("finish"); });
  save->normalBehaviour.AddListener([&] { ran.push_back("save"); });

  struct Case {
    bool logged, complete;
    const char* runs;
  };
  for (Case k : {Case{false, false, "finish"}, Case{true, false, "finish"},
                 Case{false, true, "log in"}, Case{true, true, "save"}}) {
    c.loggedIn->SetValue(k.logged);
    c.scooterComplete->SetValue(k.complete);
    // The sprite is checked after one frame, which gives the button the chance to take up the new
    // values.
    c.scene.Step(1.0f / 60);
    EXPECT_EQ(save->imageToChange->sprite, k.logged && k.complete ? open : locked);
    EXPECT_TRUE(save->imageToChange->preserveAspect);
    // Drops the words of the previous case, which would otherwise make the comparison fail.
    ran.clear();
    save->OnClick();
    // On failure the two flags are printed as digits: "10" means signed in with an unfinished
    // build.
    EXPECT_EQ(ran, (std::vector<std::string>{k.runs})) << k.logged << k.complete;
  }
}

// Clicks the same button before and after signing in. The first click must raise the offer and
// leave the tab alone, the second must do the reverse.
TEST_F(SaveGuardsTest, LoadOpensItsTabForASignedInShopperAndOffersTheSignInOtherwise) {
  engine::Node* tabs = c.scene.CreateNode("Tabs");
  engine::Node* n = tabs->CreateChild("Btn_Load");
  auto* page = c.scene.CreateNode("Page_Builds");
  page->SetActive(false);
  // The tab sits on the button's own node, and the test sets no other link between the two.
  auto* tab = n->AddComponent<ActiveTab>();
  tab->catPanel = page;
  auto* load = n->AddComponent<BtnLoad>();
  load->normalSprite = open;
  load->lockedSprite = locked;
  load->imageToChange = n->AddComponent<engine::Image>();
  // A counter rather than a flag: it must still be 1 after the second click, which shows that the
  // offer was not made again.
  int offers = 0;
  load->altEvent.AddListener([&] { ++offers; });
  c.scene.Step(1.0f / 60);

  EXPECT_EQ(load->imageToChange->sprite, locked);
  load->OnClick();
  EXPECT_EQ(offers, 1);
  EXPECT_FALSE(tab->isActive);

  // The sign-in is changed through the fixture's api here, not through the shared variable that
  // the save button was given.
  c.api->logged = true;
  c.scene.Step(1.0f / 60);
  EXPECT_EQ(load->imageToChange->sprite, open);
  load->OnClick();
  EXPECT_EQ(offers, 1);
  EXPECT_TRUE(tab->isActive);
}

// Covers two components that decide what to show at the moment their panel is enabled, so both
// halves hide and show the panel after changing the input.
TEST_F(SaveGuardsTest, TheSavePanelNeedsThreeCharactersAndTheOfferFitsTheShopper) {
  engine::Node* panel = c.scene.CreateNode("Panel_Save");
  auto* save = panel->AddComponent<SavePanel>();
  save->inputField = panel->CreateChild("InputField_Name")->AddComponent<engine::InputField>();
  engine::Node* btn = panel->CreateChild("Btn_Save");
  save->btn = btn->AddComponent<UIColorState>();
  save->btn->graphics = btn->AddComponent<engine::Image>();
  engine::Node* label = btn->CreateChild("Txt_Save");
  save->btnText = label->AddComponent<UIColorState>();
  save->btnText->graphics = label->AddComponent<engine::Image>();
  // Two characters are too few and three are enough. The empty name comes last, so the button must
  // also switch off again after having been on.
  for (auto [name, active] : {std::pair{"Ni", false}, {"Nig", true}, {"", false}}) {
    save->inputField->SetText(name);
    panel->SetActive(false);
    panel->SetActive(true);  // checked each time the panel is shown
    // raycastTarget tells whether the graphic takes touches; the button and its label must agree.
    EXPECT_EQ(save->btn->graphics->raycastTarget, active) << name;
    EXPECT_EQ(save->btnText->graphics->raycastTarget, active) << name;
  }

  engine::Node* offer = c.scene.CreateNode("Panel_Offer");
  auto* offerSwitch = offer->AddComponent<LoginSaveOfferContentSwitch>();
  offerSwitch->showWhenLoggedIn = offer->CreateChild("Save");
  offerSwitch->showWhenNOTLoggenIn = offer->CreateChild("LogIn");
  // Both children are checked in each pass, so neither showing both nor showing none would go
  // unnoticed.
  for (bool logged : {false, true}) {
    c.api->logged = logged;
    offer->SetActive(false);
    offer->SetActive(true);
    EXPECT_EQ(offerSwitch->showWhenLoggedIn->activeSelf(), logged);
    EXPECT_EQ(offerSwitch->showWhenNOTLoggenIn->activeSelf(), !logged);
  }
}

}  // namespace
}  // namespace scooter
