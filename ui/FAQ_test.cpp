// The questions list: answers with a link, one answer open at a time, and the questions
// written in the shopper's language.
#include <gtest/gtest.h>

#include "catalogue/testdata/TestControllers.h"
#include "engine/core/Scene.h"
#include "engine/device/UrlOpener.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/FAQItem.h"
#include "ui/FAQPanel.h"
#include "ui/LocalizationData.h"

namespace scooter {
namespace {

// A questions panel as the More page lays it out: the items' parent and a hidden template.
FAQPanel* MakePanel(engine::Scene& scene, engine::Node* parent = nullptr) {
  engine::Node* panelNode = scene.CreateNode("FAQ", parent);
  panelNode->AddComponent<engine::RectTransform>();
  auto* panel = panelNode->AddComponent<FAQPanel>();
  engine::Node* items = panelNode->CreateChild("Items");
  items->AddComponent<engine::RectTransform>();
  // Allows all answers to be closed; turning one on still turns the others off.
  items->AddComponent<engine::ToggleGroup>()->allowSwitchOff = true;
  // A sibling of the items' parent and not a child of it, since GenerateList destroys that node's
  // children before it copies the template.
  engine::Node* tmpl = panelNode->CreateChild("Item");
  tmpl->SetActive(false);
  tmpl->AddComponent<engine::RectTransform>();
  tmpl->AddComponent<engine::Toggle>();
  auto* item = tmpl->AddComponent<FAQItem>();
  // The labels are the template's own children. The tests read different texts from the copies, so
  // each copy has to refer to its own labels.
  item->headerText = tmpl->CreateChild("Header")->AddComponent<engine::Text>();
  item->bodyText = tmpl->CreateChild("Body")->AddComponent<engine::Text>();
  panel->itemsParent = items;
  panel->itemTemplate = tmpl;
  return panel;
}

TEST(FAQTest, AnswersWithALinkJoinTheirTextsAndOpenTheAddress) {
  std::vector<std::string> opened;
  // Records the address instead of opening it. The handler holds a reference to the local vector,
  // so it is taken off again before the test ends.
  engine::UrlOpener::SetHandler([&](const std::string& t) {
    opened.push_back(t);
    return true;
  });
  engine::Scene scene;
  auto* panel = MakePanel(scene);
  engine::Node* items = panel->itemsParent.get();
  // No localization table is set up here, so each text is an unknown key and is shown as written.
  panel->questions = {
      {"Which deck fits me?", "Riders under 1.6 m ride a 19 inch deck."},
      {"How long is delivery?",
       "Most orders ship in two days. Track yours on $$https://shop.example/track$$ "
       "with your order number."}};
  // The first step runs Start, which makes the list; the questions have to be in place before it.
  scene.Step(1.0f / 60);
  ASSERT_EQ(items->childCount(), 2);
  auto* second = items->GetChild(1)->GetComponent<FAQItem>();
  EXPECT_EQ(second->headerText->text, "How long is delivery?");
  // Two spaces remain where the address stood: one ends the first piece, the other begins the
  // third.
  EXPECT_EQ(second->bodyText->text,
            "Most orders ship in two days. Track yours on  with your order number.");
  EXPECT_EQ(items->GetChild(0)->GetComponent<FAQItem>()->bodyText->text,
            "Riders under 1.6 m ride a 19 inch deck.");
  // The template has no Button on its body label; SetTexts added this one because the answer has a
  // link.
  second->bodyText->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(opened, std::vector<std::string>{"https://shop.example/track"});

  // One answer open at a time.
  auto* t0 = items->GetChild(0)->GetComponent<engine::Toggle>();
  auto* t1 = items->GetChild(1)->GetComponent<engine::Toggle>();
  t0->SetIsOn(true);
  // The toggles share the group that GenerateList gave them, so turning on the second turns off
  // the first.
  t1->SetIsOn(true);
  EXPECT_FALSE(t0->isOn());

  // Generating again replaces the list.
  panel->GenerateList();
  // Still 2 and not 4: the old items are destroyed immediately, not at the end of the frame.
  EXPECT_EQ(items->childCount(), 2);
  engine::UrlOpener::SetHandler({});
}

// Follows one panel through three states: first shown in English, switched to French while open,
// and switched back while its page is closed.
TEST(FAQTest, TheQuestionsAreKeysWrittenInTheShoppersLanguageAndFollowItsChanges) {
  testing::TestControllers c;
  auto table = std::make_shared<LocalizationData>();
  c.scene.Keep(table);
  table->locales = {LanguageCode::English, LanguageCode::French};
  table->translations = {
      {"q",
       {{LanguageCode::English, "Can I return a part?"},
        {LanguageCode::French, "Puis-je retourner une pièce ?"}}},
      {"a",
       {{LanguageCode::English, "Within 30 days, see $$https://shop.example/r$$."},
        {LanguageCode::French, "Sous 30 jours, voir $$https://shop.example/fr/r$$."}}}};
  c.ui->localizationData = table.get();
  c.api->SetEnabled(false);
  // The panel sits under a page so that the test can close the page around it, not the panel
  // itself.
  engine::Node* page = c.scene.CreateNode("Page_More");
  FAQPanel* panel = MakePanel(c.scene, page);
  // A question the table does not know shows as the layout wrote it.
  panel->questions = {{"q", "a"}, {"Which deck fits me?", "a"}};
  c.scene.Step(1.0f / 60);
  // Looks the item up anew on each call, because every regeneration destroys the old items and a
  // kept pointer would dangle.
  auto item = [&](int i) { return panel->itemsParent->GetChild(i)->GetComponent<FAQItem>(); };
  ASSERT_EQ(panel->itemsParent->childCount(), 2);
  EXPECT_EQ(item(0)->headerText->text, "Can I return a part?");
  EXPECT_EQ(item(0)->bodyText->text, "Within 30 days, see .");
  EXPECT_EQ(item(1)->headerText->text, "Which deck fits me?");

  c.ui->UserSettings().preferredLanguage = LanguageCode::French;
  // No step follows before the checks: the panel's listener rebuilds the list within this call.
  c.ui->OnLanguageChaned();
  ASSERT_EQ(panel->itemsParent->childCount(), 2);
  EXPECT_EQ(item(0)->headerText->text, "Puis-je retourner une pièce ?");
  EXPECT_EQ(item(0)->bodyText->text, "Sous 30 jours, voir .");
  std::vector<std::string> opened;
  engine::UrlOpener::SetHandler([&](const std::string& t) {
    opened.push_back(t);
    return true;
  });
  // The address is part of the translated answer, so the French text brings its own link.
  item(0)->bodyText->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(opened, std::vector<std::string>{"https://shop.example/fr/r"});

  // Closed while the language changes, the page shows the new one when it opens again.
  page->SetActive(false);
  c.ui->UserSettings().preferredLanguage = LanguageCode::English;
  // The closed panel has removed its listener in OnDisable, so this call does not reach it.
  c.ui->OnLanguageChaned();
  // Enabling runs OnEnable with started_ already true, which rebuilds the list at once, so the
  // next check needs no step.
  page->SetActive(true);
  EXPECT_EQ(item(0)->headerText->text, "Can I return a part?");
  engine::UrlOpener::SetHandler({});
}

}  // namespace
}  // namespace scooter
