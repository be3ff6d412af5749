/*
 * Runs the widgets in small scenes where time passes just through scene.Step, so positions, angles
 * and counts can be predicted exactly. The scroll tests share PagedView, which records the pages
 * reported by actionOnSnap. Drag events are passed straight to the handlers, while presses go
 * through Input and need a frame to be noticed. The later tests set up the carousel, the spinner,
 * the arrow and the show/hide relay directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/device/UrlOpener.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Toggle.h"
#include "engine/widgets/ToggleGroup.h"
#include "ui/RotateLoadingBar.h"
#include "ui/ScrollSnapSimple.h"
#include "ui/UIEvents.h"
#include "ui/UIRotateImage.h"
#include "ui/UIScalingScrollPanel.h"

namespace scooter {
namespace {

using engine::Input;
using engine::Vector2;

// Short enough that a snap takes many steps, as it does on a screen.
constexpr float kFrame = 1.0f / 60;

// A paged view of four screen-wide pages on a 540 px screen at scale 1.
struct PagedView {
  engine::Scene scene;
  engine::Node* view = nullptr;
  engine::RectTransform* content = nullptr;
  ScrollSnapSimple* snap = nullptr;
  std::vector<int> snapped;

  // Input is shared by the tests, so it is reset first. The screen size must be set before
  // ScrollSnapSimple is added, because its Awake measures the page from it.
  PagedView() {
    Input::Reset();
    Input::SetScreenSize(540, 960);
    view = scene.CreateNode("Scroll");
    view->AddComponent<engine::RectTransform>()->SetSizeDelta({540, 600});
    engine::Node* c = view->CreateChild("Content");
    content = c->AddComponent<engine::RectTransform>();
    // Four pages side by side, from the view's left edge.
    content->SetAnchorMin({0, 0});
    content->SetAnchorMax({0, 1});
    // With anchors and pivot on the left, x = 0 shows page 0 and x = -540 shows page 1, so later
    // pages have more negative positions.
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({4 * 540, 0});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    snap = view->AddComponent<ScrollSnapSimple>();
    snap->actionOnSnap.AddListener([this](int page) { snapped.push_back(page); });
  }
  // Lets the snap movement run to its end.
  void Settle() {
    // At most 600 frames, or ten seconds: a snap that never ends makes the checks fail instead of
    // hanging the test.
    for (int i = 0; i < 600 && snap->movementNeeded; ++i) scene.Step(kFrame);
  }
};

// Places the content by hand, releases the drag and lets the movement finish, then checks both the
// final position and the reported page.
TEST(ScrollSnapSimpleTest, AReleasedDragSnapsToTheNearestPageHalvesToEven) {
  PagedView v;
  v.scene.Step(kFrame);
  // The cases below multiply by 540, so they mean nothing if the page was measured differently.
  ASSERT_FLOAT_EQ(v.snap->step, 540.0f);
  // The half cases show the rounding: -0.5 goes to 0, while -1.5 and -2.5 both go to -2.
  struct Case {
    float pages;  // where the content was let go, in pages (left is negative)
    float snapsTo;
  } cases[] = {{-0.6f, -1}, {-0.4f, 0}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2}, {-1.2f, -1}};
  for (const Case& c : cases) {
    v.snapped.clear();
    v.content->SetAnchoredPosition({c.pages * 540, 0});
    engine::PointerEventData drag;
    // The middle of the screen, away from both edge zones, so the release snaps without turning a
    // page.
    drag.position = Vector2(270, 400);
    v.snap->OnEndDrag(drag);
    v.Settle();
    EXPECT_NEAR(v.content->anchoredPosition().x, c.snapsTo * 540, 0.05f) << c.pages;
    // The page must be reported once per snap, not in each frame near the target.
    ASSERT_EQ(v.snapped.size(), 1u) << c.pages;
    EXPECT_EQ(v.snapped[0], int(std::fabs(c.snapsTo)));
  }
}

// A view scaled by its canvas after it was made (as the screen's canvas does in its first
// frame) measures its page in the canvas's units.
TEST(ScrollSnapSimpleTest, ThePageIsMeasuredAgainOnceTheCanvasHasScaledTheView) {
  PagedView v;
  // Measured during construction, while the scale is still 1.
  EXPECT_FLOAT_EQ(v.snap->step, 540.0f);
  v.view->SetLocalScale(engine::Vector3(0.5f, 0.5f, 1));
  v.scene.Step(kFrame);
  // 540 / 0.5 = 1080. The screen size has not changed, so this comes from the measurement in
  // Start, not from the resize check in Update.
  EXPECT_FLOAT_EQ(v.snap->step, 1080.0f);
}

TEST(ScrollSnapSimpleTest, AFingerAtTheScreenEdgeTurnsOnePagePerPress) {
  PagedView v;
  v.scene.Step(kFrame);
  // The step is needed because Update is what notices the press and arms checkSwipe.
  auto press = [&](Vector2 at) {
    Input::FeedTouchDown(0, at);
    v.scene.Step(kFrame);
  };
  press({270, 400});
  EXPECT_TRUE(v.snap->checkSwipe);
  EXPECT_EQ(v.snap->pp, 100);
  engine::PointerEventData drag;
  // Takes the content's position, 0, as the starting point of the page turn.
  v.snap->OnBeginDrag(drag);
  // Dragging on inside the screen does nothing; within 100 px of the right edge it turns.
  for (float x : {300.f, 420.f, 445.f, 470.f, 500.f, 530.f}) {
    drag.position = Vector2(x, 400);
    v.snap->OnDrag(drag);
  }
  // The zone starts at 540 - 100 = 440, so 445 makes the turn. 470, 500 and 530 lie in it too, but
  // the press is used up; four turns would have given 2160.
  EXPECT_FLOAT_EQ(v.snap->targetPosition, 540.0f);
  EXPECT_FALSE(v.snap->GetComponent<engine::ScrollRect>()->enabled());
  // The pointer is still at 530, yet no second turn follows, because the view is disabled until
  // the end of this call.
  v.snap->OnEndDrag(drag);
  EXPECT_TRUE(v.snap->GetComponent<engine::ScrollRect>()->enabled());
  Input::FeedTouchUp(0, drag.position);
  v.scene.Step(kFrame);

  // The next press may turn a page again, to the left this time.
  press({270, 400});
  v.snap->OnBeginDrag(drag);
  // 60 is inside the left zone and makes the turn; 20 must not add another, so the target is one
  // page away, not two.
  drag.position = Vector2(60, 400);
  v.snap->OnDrag(drag);
  drag.position = Vector2(20, 400);
  v.snap->OnDrag(drag);
  EXPECT_FLOAT_EQ(v.snap->targetPosition, v.content->anchoredPosition().x - 540.0f);
}

// Three pages with one indicator each: the scroll value runs from 0 to 1, which puts the middle
// page at 0.5.
TEST(UIScalingScrollPanelTest, PagesShrinkAndDimAwayFromTheMiddle) {
  engine::Scene scene;
  auto* panel = scene.CreateNode("Carousel")->AddComponent<UIScalingScrollPanel>();
  std::vector<engine::Image*> images;
  std::vector<engine::Image*> dots;
  auto on = std::make_shared<engine::Sprite>();
  auto off = std::make_shared<engine::Sprite>();
  for (int i = 0; i < 3; ++i) {
    engine::Node* page = panel->node()->CreateChild("Page");
    images.push_back(page->CreateChild("Picture")->AddComponent<engine::Image>());
    panel->pages.emplace_back(page->AddComponent<UIScalingScrollPage>());
    auto* dot = panel->node()->CreateChild("Dot")->AddComponent<UIScrollPageIndicator>();
    dot->image = dot->node()->AddComponent<engine::Image>();
    dot->activeSprite = on;
    dot->inactiveSprite = off;
    dots.push_back(dot->image.get());
    panel->pageIndicators.emplace_back(dot);
  }
  // Lets the new components go through a frame before the first value arrives.
  scene.Step(kFrame);
  panel->ValueChange({0.5f, 0});
  EXPECT_FLOAT_EQ(images[1]->color.x, 1.0f);
  EXPECT_FLOAT_EQ(images[1]->node()->localScale().x, 1.0f);
  for (int outer : {0, 2}) {
    EXPECT_NEAR(images[outer]->color.x, 0.6f, 1e-6f);
    // Outer pages get darker, not transparent: the colour falls to 0.6 while alpha stays at 1.
    EXPECT_FLOAT_EQ(images[outer]->color.w, 1.0f);
    EXPECT_NEAR(images[outer]->node()->localScale().x, 0.8f, 1e-6f);
  }
  EXPECT_EQ(dots[1]->sprite, on);
  EXPECT_EQ(dots[0]->sprite, off);
  // A quarter of the way: page 0 and 1 are half way; 0.25 x 2 = 0.5 rounds to the even page.
  panel->ValueChange({0.25f, 0});
  EXPECT_EQ(panel->lastActivePage, 0);
  // Half way between the full 1.0 and the outer 0.6 is 0.8, the same for both neighbours.
  EXPECT_NEAR(images[0]->color.x, 0.8f, 1e-6f);
  EXPECT_NEAR(images[1]->color.x, 0.8f, 1e-6f);
  EXPECT_EQ(dots[0]->sprite, on);
}

TEST(SpinnerAndRelaysTest, StepsRotationsAndPanelEvents) {
  engine::Scene scene;
  auto* spinner = scene.CreateNode("Spinner")->AddComponent<RotateLoadingBar>();
  spinner->speedRate = 0.25f;
  // Below zero from the start, so the first step turns without waiting for a countdown.
  spinner->curTime = -1;
  scene.Step(0.1f);  // turns at once
  // The remainder brings the angle into -180 to 180, so 315 and -45 compare as equal.
  EXPECT_NEAR(std::remainder(spinner->node()->localEulerAngles().z, 360.0f), -45.0f, 1e-3f);
  for (int i = 0; i < 3; ++i) scene.Step(0.1f);  // 0.3 s: curTime below 0 again
  // 0.25 - 3 × 0.1 = -0.05, so this fourth step makes the second turn.
  scene.Step(0.1f);
  EXPECT_NEAR(std::remainder(spinner->node()->localEulerAngles().z, 360.0f), -90.0f, 1e-3f);

  engine::Node* open = scene.CreateNode("Panel");
  auto* arrow = scene.CreateNode("Arrow")->AddComponent<UIRotateImage>();
  // The arrow's angle follows this panel: 180 degrees while it is active and 0 when it is not.
  arrow->dependsOnActivityOf = open;
  arrow->Rotate();
  EXPECT_NEAR(arrow->node()->localEulerAngles().z, 180.0f, 1e-3f);
  open->SetActive(false);
  arrow->Rotate();
  EXPECT_NEAR(arrow->node()->localEulerAngles().z, 0.0f, 1e-3f);

  engine::Node* panel = scene.CreateNode("Relay");
  // Hidden before the relay is added, so the listeners are in place when the counted changes
  // begin.
  panel->SetActive(false);
  auto* relay = panel->AddComponent<UIEvents>();
  int shown = 0, hidden = 0;
  relay->onShow.AddListener([&] { ++shown; });
  relay->onHide.AddListener([&] { ++hidden; });
  panel->SetActive(true);
  panel->SetActive(false);
  panel->SetActive(true);
  // Shown, hidden and shown again: two shows and one hide.
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace scooter
