/*
 * Checks the outside-touch rule on a small scene with a grouped toggle, a list registered as
 * opened by it, and an unrelated card. One counter runs through the whole test, so each
 * expectation builds on the touches before it: 0, 0, 1, 2 and 3.
 */
#include "ui/ToggleAutoHide.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"

namespace scooter {
namespace {

using engine::Input;
using engine::Vector2;

// A touch that begins outside the toggles of the group runs the event once, on its first
// frame; a touch on one of the group's toggles does not.
TEST(ToggleAutoHide, ATouchBeginningOutsideTheGroupRunsTheEventOnceOnItsFirstFrame) {
  Input::Reset();
  Input::SetScreenSize(1080, 1920);
  engine::Scene scene;
  scene.CreateNode("EventSystem")->AddComponent<engine::EventSystem>();
  engine::Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::Node* bar = scene.CreateNode("Bar", canvas);
  auto* barRect = bar->AddComponent<engine::RectTransform>();
  barRect->SetSizeDelta({1080, 200});
  auto* group = bar->AddComponent<engine::ToggleGroup>();
  group->allowSwitchOff = true;
  auto* hide = bar->AddComponent<ToggleAutoHide>();
  int outside = 0;
  hide->onOutsideClick.AddListener([&] { ++outside; });
  engine::Node* t = scene.CreateNode("Toggle", bar);
  t->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 200});
  t->AddComponent<engine::Image>();
  t->AddComponent<engine::Toggle>()->SetGroup(group);
  // The list the toggle opens: choosing from it keeps it open.
  engine::Node* list = scene.CreateNode("Panel_BrandDropdown", canvas);
  auto* listRect = list->AddComponent<engine::RectTransform>();
  listRect->SetSizeDelta({1080, 300});
  // The list lies 600 above the bar and the card 600 below it. None of them is taller than 300, so
  // the three do not overlap and each touch has one clear target.
  listRect->SetAnchoredPosition({0, 600});
  engine::Node* entry = scene.CreateNode("Entry", list);
  entry->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 96});
  entry->AddComponent<engine::Image>();
  hide->openedByToggles = {list};
  engine::Node* elsewhere = scene.CreateNode("Card", canvas);
  auto* cardRect = elsewhere->AddComponent<engine::RectTransform>();
  cardRect->SetSizeDelta({300, 300});
  cardRect->SetAnchoredPosition({0, -600});
  elsewhere->AddComponent<engine::Image>();
  // One frame before the first touch lets Start find the toggle group.
  scene.Step(1 / 60.0f);

  // A full tap at the node's centre. The move to the same point keeps the finger down for a frame
  // after it began, so an event that ran on each frame of a touch would show as a higher count.
  auto touch = [&](engine::Node* on) {
    Vector2 p = on->GetComponent<engine::RectTransform>()->WorldRect().center();
    Input::FeedTouchDown(0, p);
    scene.Step(1 / 60.0f);
    Input::FeedTouchMove(0, p);
    scene.Step(1 / 60.0f);
    Input::FeedTouchUp(0, p);
    scene.Step(1 / 60.0f);
    scene.Step(1 / 60.0f);
  };
  touch(t);
  EXPECT_EQ(outside, 0);
  touch(entry);
  EXPECT_EQ(outside, 0);
  touch(elsewhere);
  EXPECT_EQ(outside, 1);
  // Outside the UI altogether.
  Input::FeedTouchDown(1, {5, 5});
  // The finger stays down for two frames, yet the count rises only from 1 to 2. Its id is 1, but
  // it is the only touch, so GetTouch(0) finds it by position.
  scene.Step(1 / 60.0f);
  scene.Step(1 / 60.0f);
  EXPECT_EQ(outside, 2);
  Input::FeedTouchUp(1, {5, 5});
  scene.Step(1 / 60.0f);
  // A closed list no longer keeps anything open.
  list->SetActive(false);
  // The toggle still counts as inside with its list closed, so only the card takes the count from
  // 2 to 3.
  touch(t);
  touch(elsewhere);
  EXPECT_EQ(outside, 3);
  // Input is shared by the whole process, so it is cleared for the next test.
  Input::Reset();
}

}  // namespace
}  // namespace scooter
