// The UI controller's build lists, save, overwrite and delete dialogs and the build of the week.
#include <gtest/gtest.h>

#include "assets/LoadImage.h"
#include "catalogue/testdata/ScriptedPeer.h"
#include "engine/text/Base64.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Text.h"
#include "ui/BtnLoadConfuration.h"
#include "ui/UIManager.h"
#include "ui/testdata/BuildListFixture.h"

namespace scooter {
namespace {

// Sets up a UIManager with products 101 and 201 selected and two own builds, 31 and 32, talking to
// a scripted server. Tests set the peer's body or status, trigger a button's method, then step the
// scene until the answer shows.
struct UIManagerBuildsTest : ::testing::Test, testing::BuildListFixture {
  testing::ScriptedPeer peer;
  // The fixture base is constructed before this member, so its controllers already exist when the
  // pointer is read.
  UIManager* ui = c.ui;

  void SetUp() override {
    c.api->serverUrl = peer.url();
    ui->saveInput = c.scene.CreateNode("InputField_Name")->AddComponent<engine::InputField>();
    ui->btnSaveInactive = c.scene.CreateNode("Btn_SaveInactive");
    ui->btnSaveActive = c.scene.CreateNode("Btn_SaveActive");
    ui->saveInput2 = c.scene.CreateNode("InputField_Name2")->AddComponent<engine::InputField>();
    ui->btnSaveInactive2 = c.scene.CreateNode("Btn_SaveInactive2");
    ui->btnSaveActive2 = c.scene.CreateNode("Btn_SaveActive2");
    // The dialogs start hidden, so finding one active later proves that the code under test opened
    // it.
    for (auto* dialog :
         {&ui->overwriteSaveDialog, &ui->overwriteSaveDialog2, &ui->deleteConfigDialog}) {
      *dialog = c.scene.CreateNode("Dialog");
      (*dialog)->SetActive(false);
    }
    c.products->SelectProduct(101);
    c.products->SelectProduct(201);
    auto own = Build(31, "Night ride", {101});
    c.api->list_configs_own = {own, Build(32, "Day ride", {201})};
  }
  // Copies the request bodies while holding the peer's lock, so the caller reads a stable list
  // even if another request comes in.
  std::vector<std::string> Sent() {
    std::lock_guard lock(peer.m);
    return peer.bodies;
  }
  // Takes any shown message as the sign that the answer was handled. A message left from an
  // earlier request would end the wait at once, so tests clear it before sending a second one.
  bool Answered() {
    return StepUntil([&] { return !ui->ShownMessageText().empty(); });
  }

  // An own-builds row: template (child 0) with name, price and picture, inside a page that
  // holds the "no saves" and "loading" captions.
  engine::Node* OwnListPage() {
    engine::Node* page = c.scene.CreateNode("Page_Builds");
    page->CreateChild("Txt_NoSaves");
    page->CreateChild("Txt_LoadingSaves");
    // Content lies three levels below the page, matching the climb in GenerateOwnList. With one
    // level more or less the captions would not be updated.
    engine::Node* content =
        page->CreateChild("Scroll")->CreateChild("Viewport")->CreateChild("Content");
    // Created first under Content, so it becomes child 0, the place where the list code expects
    // its template.
    engine::Node* entry = content->CreateChild("Entry");
    auto* button = entry->AddComponent<BtnLoadConfuration>();
    button->nameText = entry->CreateChild("Txt_Name")->AddComponent<engine::Text>();
    button->priceText = entry->CreateChild("Txt_Price")->AddComponent<engine::Text>();
    entry->CreateChild("Img_Build")->AddComponent<LoadImage>();
    ui->ownList = content;
    return page;
  }
};

TEST_F(UIManagerBuildsTest, TheSaveButtonsWakeAtTwoCharacters) {
  struct Case {
    const char* name;
    bool active;
  };
  // The escaped cases separate characters from bytes: the single accented letter is two bytes but
  // must not pass, while the last name is three characters in five bytes.
  for (Case k : {Case{"", false}, Case{"N", false}, Case{"\xC3\xA9", false}, Case{"Ni", true},
                 Case{"\xC3\xA9t\xC3\xA9", true}}) {
    ui->saveInput->SetText(k.name);
    // The second field gets the opposite state each time, so a handler that read the wrong field
    // would fail the check.
    ui->saveInput2->SetText(k.active ? "" : "Night ride");  // the dialogs are separate
    ui->SaveInputOnChange();
    ui->SaveInputOnChange2();
    EXPECT_EQ(ui->btnSaveActive->activeSelf(), k.active) << k.name;
    EXPECT_EQ(ui->btnSaveInactive->activeSelf(), !k.active) << k.name;
    EXPECT_EQ(ui->btnSaveActive2->activeSelf(), !k.active) << k.name;
  }
}

TEST_F(UIManagerBuildsTest, AKnownNameAsksToOverwriteThatBuildInEitherDialog) {
  ui->saveInput->SetText("Night ride");
  ui->BtnSaveConfiguration();
  EXPECT_TRUE(ui->overwriteSaveDialog->activeSelf());
  EXPECT_FALSE(ui->overwriteSaveDialog2->activeSelf());
  ui->saveInput2->SetText("Day ride");
  ui->BtnSaveConfiguration2();
  EXPECT_TRUE(ui->overwriteSaveDialog2->activeSelf());
  // Gives a request the chance to go out, so that the empty list below means something.
  c.scene.Step(1.0f / 60);
  EXPECT_TRUE(Sent().empty());  // nothing saved yet

  peer.body = R"({"id": 32})";
  ui->BtnOverwriteSaveConfiguration2();  // the second dialog's name and its build's id
  ASSERT_TRUE(Answered());
  EXPECT_EQ(ui->ShownMessageText(), "Overwrite Saved successfully");
  EXPECT_FALSE(ui->overwriteSaveDialog->activeSelf());
  EXPECT_FALSE(ui->overwriteSaveDialog2->activeSelf());
  ASSERT_EQ(Sent().size(), 1u);
  // The products follow the selection order. The sku of 101 is read from the selection so the test
  // does not depend on its value, and 201 is sent with the string "null".
  EXPECT_EQ(Sent()[0],
            R"({"command":"save_config","parameters":{"name":"Day ride","id":32,"products":)"
            R"([{"id":101,"sku":")" +
                c.products->selectedProducts[0]->selOptionValue->sku +
                R"("}, {"id":201,"sku":"null"}]},"token":""})");
  // Build 32 held just 201 before. The local copy now has the whole selection, so the lists are
  // right without being fetched again.
  EXPECT_EQ(c.api->list_configs_own[1]->product_ids, (std::vector<int>{101, 201}));

  // A new name saves at once, under that name.
  ui->msgQueue.clear();
  // With the queue empty this takes down the message still on show, so the next Answered() waits
  // for the new one.
  ui->ShowNextMsg();
  peer.body = R"({"id": 33})";
  ui->saveInput->SetText("Night ride 2");
  ui->BtnSaveConfiguration();
  // The save holds the loading indicator while its request is under way and gives it back with the
  // answer.
  EXPECT_EQ(ui->configLoadingBarCounter, 1);
  ASSERT_TRUE(Answered());
  EXPECT_EQ(ui->ShownMessageText(), "Saved successfully");
  EXPECT_EQ(ui->configLoadingBarCounter, 0);
  ASSERT_EQ(c.api->list_configs_own.size(), 3u);
  EXPECT_EQ(c.api->list_configs_own[2]->name, "Night ride 2");
}

TEST_F(UIManagerBuildsTest, TheOwnListShowsEachBuildWithItsPictureAndSaysWhenThereIsNone) {
  engine::Node* page = OwnListPage();
  c.scene.Step(1.0f / 60);
  ui->GenerateOwnList();
  c.scene.Step(1.0f / 60);
  engine::Node* content = ui->ownList.get();
  // The hidden template plus the two builds.
  ASSERT_EQ(content->childCount(), 3);
  EXPECT_FALSE(content->GetChild(0)->activeSelf());  // the template
  auto* second = content->GetChild(2)->GetComponent<BtnLoadConfuration>();
  EXPECT_EQ(second->config->id, 32);
  EXPECT_EQ(second->nameText->text, "Day ride");
  EXPECT_EQ(second->priceText->text, "<color=#14B6F0><b>120.50</b></color>");
  auto* picture = content->GetChild(2)->GetComponentInChildren<LoadImage>(true);
  EXPECT_EQ(picture->url, c.api->GetConfigurationImageUrl(*second->config));
  const std::string prefix = peer.url() + "/image.php?data=";
  ASSERT_EQ(picture->url.rfind(prefix, 0), 0u);
  // The picture address carries the build as Base64-encoded JSON. Build 32 has the single part
  // 201, and its missing sku is a plain null here, unlike the quoted "null" of a save.
  EXPECT_EQ(engine::Base64::Decode(picture->url.substr(prefix.size())),
            std::optional<std::string>(R"({"parts":[{"id":201,"sku":null}],"angle":0})"));
  EXPECT_FALSE(page->FindChild("Txt_NoSaves")->activeSelf());
  EXPECT_FALSE(page->FindChild("Txt_LoadingSaves")->activeSelf());

  // Another currency reprices every entry.
  BtnLoadConfuration::UpdateAllPrices("USD");
  // Prices are refreshed in the existing entries: the same component shows the new text without
  // the list being generated again.
  EXPECT_EQ(second->priceText->text, "<color=#14B6F0><b>1,234.50</b></color>");

  c.api->list_configs_own.clear();
  ui->GenerateOwnList();
  // The step lets the destroyed entries leave the panel before the children are counted.
  c.scene.Step(1.0f / 60);
  EXPECT_EQ(content->childCount(), 1);
  EXPECT_TRUE(page->FindChild("Txt_NoSaves")->activeSelf());
}

TEST_F(UIManagerBuildsTest, DeletingAsksFirstAndReportsTheOutcome) {
  OwnListPage();
  ui->GenerateOwnList();
  c.scene.Step(1.0f / 60);
  // Child 0 is the template, so child 1 is the first build, id 31.
  ui->ownList->GetChild(1)->GetComponent<BtnLoadConfuration>()->DeleteConfig();
  EXPECT_TRUE(ui->deleteConfigDialog->activeSelf());
  EXPECT_EQ(ui->deleteConfigId, 31);
  c.scene.Step(1.0f / 60);
  EXPECT_TRUE(Sent().empty());

  peer.body = R"({"status": "ok", "id": 31})";
  ui->Btn_DeleteConfig();
  ASSERT_TRUE(Answered());
  EXPECT_EQ(ui->ShownMessageText(), "Build deleted");
  EXPECT_FALSE(ui->deleteConfigDialog->activeSelf());
  EXPECT_EQ(Sent()[0], R"({"command":"delete_config","parameters":{"id":31},"token":""})");
  c.scene.Step(1.0f / 60);
  // The template and build 32. The successful answer removed build 31 and redrew the list without
  // a call from the test.
  EXPECT_EQ(ui->ownList->childCount(), 2);  // the list is shown again without it

  ui->msgQueue.clear();
  ui->ShowNextMsg();
  // The refused deletion must leave build 32 in the list, while the dialog closes just as it does
  // on success.
  peer.status = 404;
  ui->ShowDeleteConfigDialog(32);
  ui->Btn_DeleteConfig();
  ASSERT_TRUE(Answered());
  EXPECT_EQ(ui->ShownMessageText(), "Failed to delete build");
  EXPECT_FALSE(ui->deleteConfigDialog->activeSelf());
  EXPECT_EQ(c.api->list_configs_own.size(), 1u);
}

TEST_F(UIManagerBuildsTest, TheBuildOfTheWeekLoadsWhenItArrivesAndGivesUpWhenItDoesNot) {
  engine::Node* weekButton = c.scene.CreateNode("Btn_CustomOfTheWeek");
  auto* entry = weekButton->AddComponent<BtnLoadConfuration>();
  auto* button = weekButton->AddComponent<engine::Button>();
  // Starts disabled, so the button being interactable at the end shows that the arriving build
  // enabled it.
  button->SetInteractable(false);
  ui->CustomOfTheWeekButton = button;
  ui->customOfTheWeekWait = 3;

  // Nothing ever arrives: the wait ends and the indicator is released.
  ui->OnCustomOfTheWeekClick();
  EXPECT_TRUE(c.loadingBar->activeSelf());
  // 150 frames are 2.5 seconds, still inside the limit of 3. The next 60 bring the total to 3.5,
  // past the limit with room for the half-second polling.
  for (int i = 0; i < 150; ++i) c.scene.Step(1.0f / 60);
  EXPECT_TRUE(c.loadingBar->activeSelf());
  for (int i = 0; i < 60; ++i) c.scene.Step(1.0f / 60);
  EXPECT_FALSE(c.loadingBar->activeSelf());
  EXPECT_EQ(ui->configLoadingBarCounter, 0);
  EXPECT_EQ(c.products->selectedProducts.size(), 2u);  // the build is untouched

  // It arrives while the button waits: it is loaded, then the indicator goes.
  ui->OnCustomOfTheWeekClick();
  peer.body = R"({"configurations": [{"id": 5, "name": "Week", "product_ids": [102, 202, 701],)"
              R"( "product_ids_with_sku": [{"sku": "null"}, {"sku": "null"}, {"sku": "null"}]}]})";
  // The click only waits for the list and sends no request itself, so the test starts the load.
  c.api->StartTask(c.api->LoadCustomOfTheWeek());
  // The task drops its hold on the indicator last, so a count of zero means the build has been
  // loaded too.
  ASSERT_TRUE(StepUntil([&] { return ui->configLoadingBarCounter == 0; }));
  EXPECT_EQ(entry->config->name, "Week");
  EXPECT_TRUE(button->IsInteractable());
  ASSERT_EQ(c.products->selectedProducts.size(), 3u);
  EXPECT_EQ(c.products->selectedProducts[0]->id, 102);
  // The three parts of this build do not make up a complete scooter.
  EXPECT_FALSE(c.products->completeScooter);
  EXPECT_FALSE(c.loadingBar->activeSelf());
}

}  // namespace
}  // namespace scooter
