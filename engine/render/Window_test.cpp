/*
 * Feeds hand-made SDL mouse, key, text and wheel events to the window and checks what Input
 * reports for them. A test pushes events, calls Frame to pump the queue and start an input frame,
 * then reads Input's static state, so a check made before Frame would still see the previous
 * frame. Input and SDL's modifier state outlive a test, and SetUp resets both before the next one.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>

#include "engine/core/Input.h"
#include "engine/render/RenderTestContext.h"

namespace engine {
namespace {

// Events go through SDL's own queue into engine::Input, as a desktop's would.
class WindowInputTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Input::Reset();
    // A test that stops at a failed ASSERT skips its own modifier reset, so Ctrl could otherwise
    // still be held here.
    SDL_SetModState(KMOD_NONE);
  }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static void Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  static void Frame() {
    window_->PumpEvents();
    Input::BeginFrame();
  }
};

TEST_F(WindowInputTest, TheMouseIsOneFingerWithTheOriginAtTheBottomLeft) {
  // The test window is 64 x 96.
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // SDL counts y down from the top, Input up from the bottom: 96 - 20 = 76.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 76));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  Mouse(SDL_MOUSEMOTION, 14, 30);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, -10));
  EXPECT_EQ(Input::mousePosition(), Vector2(14, 66));
  Mouse(SDL_MOUSEBUTTONUP, 14, 30);
  Frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // The ended touch lasts one frame: with no new event, the next one reports no fingers.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowInputTest, CtrlDragAddsAMirroredSecondFinger) {
  SDL_SetModState(KMOD_LCTRL);
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 76));
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // Mirroring in the 64 x 96 window gives (64 - 10, 96 - 76).
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(54, 20)) << "mirrored about the centre";
  Mouse(SDL_MOUSEMOTION, 20, 20);
  Frame();
  ASSERT_EQ(Input::touchCount(), 2);
  // Moving right to x 20 sends the mirrored finger left, to 64 - 20 = 44.
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(44, 20));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
  Mouse(SDL_MOUSEBUTTONUP, 20, 20);
  Frame();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  SDL_SetModState(KMOD_NONE);
}

TEST_F(WindowInputTest, KeysTextAndTheWheel) {
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_p;
  Push(k);
  SDL_Event t{};
  t.type = SDL_TEXTINPUT;
  std::strcpy(t.text.text, "\xC3\xA9");
  Push(t);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.y = 2;
  Push(w);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  EXPECT_EQ(Input::inputString(), "\xC3\xA9");
  // Two wheel steps make 0.2, so one step counts 0.1.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  k.type = SDL_KEYUP;
  Push(k);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::P));
}

}  // namespace
}  // namespace engine
