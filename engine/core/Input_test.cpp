/*
 * Feeds raw events into Input and checks what a component would read on the following frames. Each
 * Scene::Step stands for one frame: events fed before it become visible after it, and edges such
 * as Began or a button's down are gone after the next one. Input's state is static and not part of
 * the Scene object.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

TEST(InputTest, TouchPhasesAcrossFrames) {
  Scene scene;
  Input::FeedTouchDown(0, {10, 10});
  scene.Step(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // No event was fed, so the delta is zero and the finger reads Stationary.
  scene.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  Input::FeedTouchMove(0, {15, 10});
  scene.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
  Input::FeedTouchUp(0, {15, 10});
  scene.Step(0.1f);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  scene.Step(0.1f);
  // Ended was shown for exactly one frame; this step drops the finger.
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, TapBetweenTwoFramesStillBeginsAndEnds) {
  Scene scene;
  Input::FeedTouchDown(3, {1, 1});
  Input::FeedTouchUp(3, {1, 1});
  scene.Step(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Nothing new is fed: the release still pending from the first frame surfaces now.
  scene.Step(0.1f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  scene.Step(0.1f);
  EXPECT_EQ(Input::touchCount(), 0);
}

// Only the frame a finger or the primary button goes down counts, and the touch wins over the
// mouse when both happen.
TEST(InputTest, PrimaryPointerDownOnlyInItsFrame) {
  Scene scene;
  Vector2 at;
  // The move comes with the press, so the reported position is (40, 50) and not the starting one.
  Input::FeedMouseMove({40, 50});
  Input::FeedMouseButton(0, true);
  scene.Step(0.1f);
  ASSERT_TRUE(Input::PrimaryPointerDown(&at));
  EXPECT_EQ(at, Vector2(40, 50));
  scene.Step(0.1f);
  EXPECT_FALSE(Input::PrimaryPointerDown(&at));
  Input::FeedMouseButton(0, false);
  // A press of the secondary button must not count as the primary pointer.
  Input::FeedMouseButton(1, true);
  scene.Step(0.1f);
  EXPECT_FALSE(Input::PrimaryPointerDown());
  Input::FeedMouseButton(1, false);
  Input::FeedMouseButton(0, true);
  // The mouse still rests at (40, 50), so reading (7, 8) shows that the touch was chosen.
  Input::FeedTouchDown(0, {7, 8});
  scene.Step(0.1f);
  ASSERT_TRUE(Input::PrimaryPointerDown(&at));
  EXPECT_EQ(at, Vector2(7, 8));
  Input::FeedTouchUp(0, {7, 8});
  Input::FeedMouseButton(0, false);
  // The first step reports the finger as Ended and the second removes it; Reset then clears the
  // rest.
  scene.Step(0.1f);
  scene.Step(0.1f);
  Input::Reset();
}

TEST(InputTest, KeysGoDownOnceAndStayHeld) {
  Scene scene;
  Input::FeedKey(KeyCode::Alpha1, true);
  scene.Step(0.1f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Alpha1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Alpha1));
  scene.Step(0.1f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Alpha1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Alpha1));
  Input::FeedKey(KeyCode::Alpha1, false);
  scene.Step(0.1f);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Alpha1));
  EXPECT_FALSE(Input::GetKey(KeyCode::Alpha1));
}

TEST(InputTest, MouseAxesAreTheFramesMovement) {
  Scene scene;
  Input::FeedMouseMove({100, 100});
  // This frame sets the starting point. Without it the movement would be measured from (0, 0) and
  // Mouse X would read 13.
  scene.Step(0.1f);
  Input::FeedMouseMove({130, 90});
  Input::FeedScroll(2);
  scene.Step(0.1f);
  // (130 - 100) * 0.1 = 3, (90 - 100) * 0.1 = -1 and 2 * 0.1 = 0.2.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  // With no new events the movement falls back to zero.
  scene.Step(0.1f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Nope"), 0.0f);
}

// The desktop orbit camera turns the view while the primary button is held.
TEST(InputTest, MouseButtonsAreHeldBetweenTheirDownAndUpFrames) {
  Scene scene;
  Input::FeedMouseButton(0, true);
  scene.Step(0.1f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  scene.Step(0.1f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0)) << "still held";
  Input::FeedMouseButton(0, false);
  scene.Step(0.1f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace engine
