/*
 * These tests step a small scene frame by frame, feed it touches and check the orbit camera's
 * wanted and eased values, the viewport changer's results and one angle clamp. A fixture builds
 * the camera, its target and a widget. A touch is fed first and takes effect in the frame stepped
 * after it, so the order of Feed calls and Frames calls is part of each check. Expected easing
 * values depend on the fixed frame time.
 */
#include "view/CameraCtrl.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Widgets.h"
#include "ui/GameEvent.h"
#include "ui/GameEventListener.h"
#include "view/BagCamera.h"
#include "view/ViewportSizeChanger.h"

namespace scooter {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

// The expected easing steps are written in terms of this frame time, so they hold only while the
// frames are stepped with it too.
constexpr float kDt = 1.0f / 60;

// A 1080 x 1920 screen with the orbit camera around a target at the origin, a canvas with one
// button-sized widget in the top-left corner and an event system.
class OrbitTest : public ::testing::Test {
 protected:
  // Input and Log are used through static calls, so their state outlives a test. It is set here
  // before the scene is built and put back in TearDown.
  void SetUp() override {
    engine::Log::SetEcho(false);
    Input::Reset();
    Input::SetScreenSize(1080, 1920);
    target = scene.CreateNode("Target");
    camNode = scene.CreateNode("Main Camera");
    camera = camNode->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    orbit = camNode->AddComponent<CameraCtrl>();
    orbit->target = target;
    // Both distances are set alike, so no zoom is easing when a test starts, and 3 lies inside the
    // default limits of 1 and 160.
    orbit->distance = orbit->wantDistance = 3;
    canvas = scene.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    scene.CreateNode("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Node* button = canvas->CreateChild("Btn");
    auto* rect = button->AddComponent<engine::RectTransform>();
    // Anchors and pivot at (0, 1) pin the 200 x 200 widget to the top-left corner. In screen
    // pixels it covers x 0 to 200 and y 1720 to 1920, so a touch at (100, 1820) lands in its
    // middle.
    rect->SetAnchorMin({0, 1});
    rect->SetAnchorMax({0, 1});
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({200, 200});
    button->AddComponent<engine::Image>();
    // One frame runs before the test body, so the body works with an orbit camera that has already
    // started.
    scene.Step(kDt);
  }
  void TearDown() override {
    Input::Reset();
    engine::Log::SetEcho(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scene.Step(kDt);
  }

  engine::Scene scene;
  engine::Node* target = nullptr;
  engine::Node* camNode = nullptr;
  engine::Node* canvas = nullptr;
  engine::Camera* camera = nullptr;
  CameraCtrl* orbit = nullptr;
};

TEST_F(OrbitTest, WantedDistanceAndPitchAreHeldToTheirLimits) {
  struct Case {
    float want, settles;
  } cases[] = {{200, 160}, {0.5f, 1}, {40, 40}};
  // The wanted distance is clamped within one frame, while the current one needs the 300 frames
  // (five seconds) to ease there. Each case starts from the distance the previous one reached.
  for (const Case& c : cases) {
    orbit->wantDistance = c.want;
    Frames(1);
    EXPECT_FLOAT_EQ(orbit->wantDistance, c.settles);
    Frames(300);
    EXPECT_NEAR(orbit->distance, c.settles, 1e-3f);
  }
  // A pitch of 100 is clamped at the end of the frame it was set in; the current pitch eased
  // toward 100 in that frame and toward 80 from the next one on.
  orbit->curRotationAngleY = 0;
  // In numbers, the first frame takes the pitch to 100 / 60 = 1.667, and the second adds (80 -
  // 1.667) / 60 = 1.306, giving 2.972.
  orbit->wantedRotationAngleY = 100;
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->wantedRotationAngleY, 80);
  EXPECT_NEAR(orbit->curRotationAngleY, 100 * kDt, 1e-4f);
  Frames(1);
  EXPECT_NEAR(orbit->curRotationAngleY, 100 * kDt + (80 - 100 * kDt) * kDt, 1e-4f);
}

TEST_F(OrbitTest, ALockedViewEasesToItsWantedYawWithoutTakingTouches) {
  orbit->canRotate = false;
  orbit->wantedRotationAngleX = -224;
  Frames(1);
  // Yaw eases twice as fast as pitch: a frame covers 2 / 60 of the way, here -7.467 degrees.
  EXPECT_NEAR(orbit->curRotationAngleX, -224 * 2 * kDt, 1e-3f);  // a frame's share of the way
  Input::FeedTouchDown(0, {540, 900});
  Frames(1);
  // If it were taken, this drag of 360 pixels would change the wanted yaw by 180 degrees, so the
  // check below can't pass by rounding.
  Input::FeedTouchMove(0, {900, 900});
  float last = orbit->curRotationAngleX;
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    // The yaw runs from 0 down to -224, so it may only fall. The small margin allows for float
    // rounding near the end.
    ASSERT_LE(orbit->curRotationAngleX, last + 1e-4f) << "no overshoot, no turning back";
    last = orbit->curRotationAngleX;
  }
  Input::FeedTouchUp(0, {900, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->wantedRotationAngleX, -224) << "the drag was not taken";
  EXPECT_NEAR(orbit->curRotationAngleX, -224, 0.01f);
  // Placed on its orbit: at the current distance from the target, looking at it.
  Vector3 toTarget = target->position() - camNode->position();
  EXPECT_NEAR(glm::length(toTarget), orbit->distance, 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(toTarget), camNode->forward()), 1, 1e-4f);
}

TEST_F(OrbitTest, AOneFingerDragTurnsHalfADegreePerPixelUnlessItBeganOnTheUI) {
  GameEvent offUI;
  int raised = 0;
  engine::Node* listenerNode = scene.CreateNode("Listener");
  listenerNode->SetActive(false);  // it registers with its event when shown
  auto* listener = listenerNode->AddComponent<GameEventListener>();
  listener->gameEvent = &offUI;
  listener->response.AddListener([&] { ++raised; });
  // The event is assigned while the node is inactive, so it is already there when activation makes
  // the listener register.
  listenerNode->SetActive(true);
  orbit->offTheUITap = &offUI;
  Frames(1);

  // Begins on the widget (top-left corner; screen pixels count from the bottom).
  Input::FeedTouchDown(0, {100, 1820});
  Frames(1);
  EXPECT_TRUE(orbit->isGui);
  // The finger leaves the widget at once, yet the drag stays ignored: where the touch began
  // decides, not where it is now.
  for (float x : {300.0f, 600.0f, 900.0f}) {
    Input::FeedTouchMove(0, {x, 1000});
    Frames(1);
  }
  Input::FeedTouchUp(0, {900, 1000});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->wantedRotationAngleX, 0);
  EXPECT_FLOAT_EQ(orbit->wantedRotationAngleY, 0);
  EXPECT_EQ(raised, 0);

  // Begins off the UI: right 100 px, up 40 px.
  Input::FeedTouchDown(0, {500, 900});
  Frames(1);
  EXPECT_FALSE(orbit->isGui);
  EXPECT_EQ(raised, 1);
  Input::FeedTouchMove(0, {600, 940});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->wantedRotationAngleX, 50);
  // 40 pixels up give -20, which is also the default lower pitch limit. A longer upward drag would
  // be clamped and no longer show the rate.
  EXPECT_FLOAT_EQ(orbit->wantedRotationAngleY, -20);
  Input::FeedTouchUp(0, {600, 940});
  Frames(1);
}

TEST_F(OrbitTest, SpreadingTwoFingersZoomsInAndTheirMidpointShiftsThePicture) {
  orbit->wantDistance = orbit->distance = 5;
  Input::FeedTouchDown(0, {400, 900});
  Frames(1);
  // The second finger lands a frame after the first, so this frame only records the starting gap,
  // 600 - 400 = 200, and the midpoint.
  Input::FeedTouchDown(1, {600, 900});
  Frames(1);
  EXPECT_FLOAT_EQ(orbit->oldDist, 200);
  // 50 pixels further apart, the midpoint 10 pixels to the right and 20 up.
  Input::FeedTouchMove(0, {385, 920});
  Input::FeedTouchMove(1, {635, 920});
  // The distance is read before the frame because the frame eases it, and the shift is scaled by
  // the value from before.
  const float d = orbit->distance;
  Frames(1);
  // The gap grows from 200 to 250 pixels, and each pixel takes 0.01 off the wanted distance.
  EXPECT_NEAR(orbit->wantDistance, 5 - 0.5f, 1e-4f);
  EXPECT_NEAR(orbit->camShiftX, d * 0.0002f * -10, 1e-5f);
  EXPECT_NEAR(orbit->camShiftY, d * 0.0002f * -20, 1e-5f);
  // Lifting the first finger hands the one-finger drag to the second.
  Input::FeedTouchUp(0, {385, 920});
  Frames(1);
  // The remaining finger's position becomes the new drag origin, so the view does not jump by the
  // space between the fingers.
  EXPECT_EQ(orbit->mPos, Vector3(635, 920, 0));
  Input::FeedTouchUp(1, {635, 920});
  Frames(1);
}

TEST_F(OrbitTest, NearTheEdgeATwoFingerDragNudgesTheShiftBackInsteadOfShifting) {
  // Shifted right by 0.2925 of the distance, the target shows at viewport x 0.05.
  orbit->camShiftX = 0.2925f;
  Frames(1);
  // With a 60 degree view and a 1080 x 1920 screen, half the visible width is tan(30) * 0.5625 =
  // 0.3248 of the distance. The shift moves the target 0.2925 / 0.3248 / 2 = 0.45 left of centre,
  // to 0.05.
  EXPECT_NEAR(camera->WorldToViewportPoint(target->position()).x, 0.05f, 0.002f);
  Input::FeedTouchDown(0, {400, 900});
  Frames(1);
  Input::FeedTouchDown(1, {600, 900});
  Frames(1);
  for (int k = 1; k <= 3; ++k) {
    // Both fingers move left together, so the gap stays 200 and no zoom mixes in. A normal shift
    // step would push the target even further out.
    Input::FeedTouchMove(0, {400 - 30.0f * k, 900});
    Input::FeedTouchMove(1, {600 - 30.0f * k, 900});
    Frames(1);
    EXPECT_NEAR(orbit->camShiftX, 0.2925f - 0.005f * k, 1e-5f);
    EXPECT_EQ(orbit->oldShiftPos, Vector3(500, 900, 0)) << "no shift step was taken";
  }
}

TEST_F(OrbitTest, ResetShiftKeepsTheStartingVerticalShiftOnly) {
  engine::Node* other = scene.CreateNode("Other");
  auto* fresh = other->AddComponent<CameraCtrl>();
  fresh->camShiftX = 0.1f;
  fresh->camShiftY = 0.2f;
  // The shift set before this first frame is what counts as the start value; the values set after
  // it are the ones to be undone.
  Frames(1);
  fresh->camShiftX = 0.7f;
  fresh->camShiftY = -0.4f;
  fresh->ResetShift();
  EXPECT_FLOAT_EQ(fresh->camShiftX, 0);
  EXPECT_FLOAT_EQ(fresh->camShiftY, 0.2f);
}

TEST_F(OrbitTest, TheBottomPagesHeightSetsFieldOfViewAndShift) {
  auto* changer = camNode->AddComponent<ViewportSizeChanger>();
  changer->settingsOn = {48, -0.15f};
  changer->settingsOff = {38, 0.05f};
  engine::Node* bot = canvas->CreateChild("Pages");
  changer->bot = bot;
  auto page = [&](const char* name, float height) {
    engine::Node* p = bot->CreateChild(name);
    p->AddComponent<engine::RectTransform>()->SetSizeDelta({0, height});
    return p;
  };
  engine::Node* half = page("Half", 330);
  engine::Node* tall = page("Tall", 1000);
  struct Case {
    bool halfShown, tallShown;
    float fov, shift;
  } cases[] = {{true, false, 43, -0.05f}, {true, true, 48, -0.15f}, {false, false, 38, 0.05f}};
  // Half a page gives 330 / 660 = 0.5, so 38 + 10 * 0.5 = 43. The tall page exceeds 660 and is
  // held at the full setting. With both shown, the later child, Tall, decides.
  for (const Case& c : cases) {
    half->SetActive(c.halfShown);
    tall->SetActive(c.tallShown);
    changer->ChangeSize();
    EXPECT_NEAR(camera->fieldOfView, c.fov, 1e-4f);
    EXPECT_NEAR(orbit->camShiftY, c.shift, 1e-5f);
  }
}

TEST(BagCameraTest, ClampAngleBringsTheAngleRoundOnceThenClamps) {
  struct Case {
    float angle, expected;
  } cases[] = {{-370, -10}, {370, 10}, {100, 80}, {-30, -20}, {45, 45}, {-730, -20}};
  // -730 is brought round once to -370 and then clamped to -20; repeated turns would have given
  // -10.
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(BagCamera::ClampAngle(c.angle, -20, 80), c.expected) << c.angle;
}

}  // namespace
}  // namespace scooter
