/*
 * Builds a bar of three tabs with a panel each and taps them in turn, comparing which panels are
 * open and how the tabs are coloured.
 */
#include "ui/ActiveTab.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Text.h"

namespace scooter {
namespace {

struct ActiveTabTest : ::testing::Test {
  engine::Scene scene;
  engine::Node* bar = scene.CreateNode("Tabs");
  std::vector<ActiveTab*> tabs;
  const engine::Vector4 normal{0.4f, 0.4f, 0.4f, 1}, active{0, 0.7f, 0.9f, 1};
  void SetUp() override {
    for (const char* name : {"Parts", "Builds", "Library"}) {
      engine::Node* n = scene.CreateNode(name, bar);
      auto* tab = n->AddComponent<ActiveTab>();
      // The panels are created outside the bar, so the tabs' sibling search meets only the tab
      // nodes.
      tab->catPanel = scene.CreateNode(std::string("Panel_") + name);
      tab->image = n->AddComponent<engine::Image>();
      tab->text = scene.CreateNode("Caption", n)->AddComponent<engine::Text>();
      tab->normalColor = normal;
      tab->activeColor = active;
      tabs.push_back(tab);
    }
    // Set before the first step, because Start passes this flag to SetActive: the first tab opens
    // and the other two close.
    tabs[0]->isActive = true;
    scene.Step(1 / 60.0f);  // each applies its own state at start
  }
  std::vector<bool> Open() const {
    std::vector<bool> out;
    for (auto* t : tabs) out.push_back(t->catPanel->activeSelf());
    return out;
  }
};

TEST_F(ActiveTabTest, OneTabIsOpenAtATimeAndTheOpenOneClosesWhenTapped) {
  EXPECT_EQ(Open(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tabs[0]->image->color, active);
  EXPECT_EQ(tabs[1]->image->color, normal);

  // Tab 2 is closed, so the tap activates it: tabs 0 and 1 are closed first, then tab 2 opens.
  tabs[2]->Onclick();
  EXPECT_EQ(Open(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tabs[0]->image->color, normal);
  EXPECT_EQ(tabs[2]->text->color, tabs[2]->activeTextColor);

  // Tapping the open tab closes it and leaves its colours.
  tabs[2]->Onclick();
  EXPECT_EQ(Open(), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(tabs[2]->isActive);
  // Deactivate changes the flag and the panel but no colour, so the image keeps the active one.
  EXPECT_EQ(tabs[2]->image->color, active);
  tabs[1]->Deactivate();  // closed already: nothing changes
  EXPECT_EQ(tabs[1]->image->color, normal);
}

}  // namespace
}  // namespace scooter
