// The filter panel grows while a drop-down toggle of its bar is on and shrinks back after.
#include "ui/FilterDropdownPanelAnimation.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"

namespace scooter {
namespace {

using engine::RectTransform;
using engine::Vector2;

struct PanelAnimationTest : ::testing::Test {
  engine::Scene scene;
  engine::Node* panel = scene.CreateNode("Panel");
  RectTransform* sheet = nullptr;
  FilterDropdownPanelAnimation* anim = nullptr;
  engine::Toggle* brands = nullptr;
  engine::Toggle* colours = nullptr;
  static constexpr float kParentHeight = 1300;

  void SetUp() override {
    panel->AddComponent<RectTransform>()->SetSizeDelta({1000, kParentHeight});
    // Pivot at the bottom edge, as the layout has it: re-anchoring keeps the bottom there.
    sheet = scene.CreateNode("Sheet", panel)->AddComponent<RectTransform>();
    sheet->SetPivot({0.5f, 0});
    sheet->SetAnchorMin({0, 0});
    sheet->SetAnchorMax({1, 0});
    sheet->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 546);
    engine::Node* bar = scene.CreateNode("Panel_FiltersAndOptions", panel);
    auto* group = bar->AddComponent<engine::ToggleGroup>();
    group->allowSwitchOff = true;
    anim = bar->AddComponent<FilterDropdownPanelAnimation>();
    anim->currentRect = sheet;
    for (engine::Toggle** t : {&brands, &colours}) {
      *t = scene.CreateNode("Toggle", bar)->AddComponent<engine::Toggle>();
      (*t)->SetGroup(group);
      (*t)->onValueChanged.AddListener([this](const bool&) { anim->OnToggleValueChange(); });
    }
    scene.Step(1 / 60.0f);
  }
  float Top() const { return sheet->offsetMax().y; }
  float Bottom() const { return sheet->offsetMin().y; }
  // Frames of 1/60 s until the animation ends; how many it took.
  int RunToEnd() {
    int frames = 0;
    while (anim->animationNeeded && frames < 1000) {
      scene.Step(1 / 60.0f);
      ++frames;
    }
    return frames;
  }
};

TEST_F(PanelAnimationTest, ATogglePanelGrowsInThreeTenthsOfASecondAndShrinksBackAfterTheLast) {
  brands->SetIsOn(true);
  EXPECT_EQ(anim->animationDirection, 1);
  EXPECT_EQ(sheet->anchorMax(), Vector2(1, 1));
  // Stretched over the parent with the height 546: the top starts 546 above the bottom.
  EXPECT_NEAR(Top(), -(kParentHeight - 546), 1e-3f);
  EXPECT_NEAR(anim->totalAnimDistance, kParentHeight - 546 - 209, 1e-3f);

  std::vector<float> tops;
  for (int i = 0; i < 18; ++i) {
    scene.Step(1 / 60.0f);
    tops.push_back(Top());
  }
  EXPECT_FALSE(anim->animationNeeded);
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));  // upwards all the way, evenly
  EXPECT_NEAR(tops[8] - tops[7], anim->totalAnimDistance / 18, 0.5f);
  EXPECT_FLOAT_EQ(Top(), -209);
  EXPECT_NEAR(Bottom(), 0, 1e-3f);

  // Switching to the other drop-down keeps it open; closing the last shrinks it.
  colours->SetIsOn(true);
  EXPECT_FALSE(anim->animationNeeded);
  colours->SetIsOn(false);
  EXPECT_EQ(anim->animationDirection, -1);
  // 0.3 s; the last two half-steps may meet a frame early by rounding, then it snaps.
  const int frames = RunToEnd();
  EXPECT_GE(frames, 17);
  EXPECT_LE(frames, 18);
  EXPECT_EQ(sheet->anchorMin(), Vector2(0, 0));
  EXPECT_EQ(sheet->anchorMax(), Vector2(1, 0));
  EXPECT_NEAR(Bottom(), 0, 1e-3f);
  EXPECT_NEAR(Top(), 546, 1e-3f);
}

TEST_F(PanelAnimationTest, ChangingCategoryWhileOpenShrinksIt) {
  brands->SetIsOn(true);
  RunToEnd();
  anim->OnCategoryChanged();
  EXPECT_EQ(anim->animationDirection, -1);
  RunToEnd();
  EXPECT_NEAR(Top(), 546, 1e-3f);
  anim->OnCategoryChanged();  // already shut: nothing to do
  EXPECT_FALSE(anim->animationNeeded);
}

TEST_F(PanelAnimationTest, ALongFrameOrNothingToTravelStillEndsAtThePositions) {
  anim->Expand();
  anim->Animate(0.5f);  // one frame longer than the whole animation
  EXPECT_FALSE(anim->animationNeeded);
  EXPECT_FLOAT_EQ(Top(), -209);

  // Already at the top: the distance is 0 and it still ends within the duration.
  anim->Expand();
  sheet->SetOffsetMax({sheet->offsetMax().x, -209});
  anim->totalAnimDistance = 0;
  EXPECT_LE(RunToEnd(), 18);
  EXPECT_FLOAT_EQ(Top(), -209);
}

}  // namespace
}  // namespace scooter
