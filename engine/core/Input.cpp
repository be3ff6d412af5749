/*
 * Collects raw input events as they arrive and turns them into a snapshot that stays the same for
 * a whole frame. Key, button, scroll and text feeds only write pending state; BeginFrame publishes
 * it and clears it, and the getters read what was published. Touches go through the finger list,
 * from which BeginFrame rebuilds the public touch list with phases. The pointer position and the
 * screen size are the exceptions, since they change as soon as they are fed. All state is static
 * and unlocked, so feeding, BeginFrame and reading belong on one thread.
 */
#include "engine/core/Input.h"

#include <algorithm>

namespace engine {

namespace {
// Slot 0 doubles as "no such key": out-of-range codes map to it, FeedKey never sets it, and the
// getters test for it before they read an array.
int Index(KeyCode key) {
  int i = static_cast<int>(key);
  return (i > 0 && i < static_cast<int>(KeyCode::Count)) ? i : 0;
}
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

bool Input::GetKey(KeyCode key) { return Index(key) && held_[Index(key)]; }
bool Input::GetKeyDown(KeyCode key) { return Index(key) && down_[Index(key)]; }
bool Input::GetKeyUp(KeyCode key) { return Index(key) && up_[Index(key)]; }
bool Input::anyKeyDown() {
  return std::any_of(std::begin(down_), std::end(down_), [](bool b) { return b; });
}
bool Input::GetMouseButton(int b) { return ValidButton(b) && mouseHeld_[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && mouseDown_[b]; }

bool Input::PrimaryPointerDown(Vector2* position) {
  // touches_[0] is the oldest finger still tracked, so a second finger landing while the first
  // rests does not count.
  const bool touchBegan = !touches_.empty() && touches_[0].phase == TouchPhase::Began;
  if (!touchBegan && !GetMouseButtonDown(0)) return false;
  if (position) *position = touchBegan ? touches_[0].position : mousePosition_;
  return true;
}
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && mouseUp_[b]; }

float Input::GetAxis(const std::string& name) {
  if (name == "Mouse X") return mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return mouseDelta_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return scroll_ * 0.1f;
  return 0.0f;
}

void Input::FeedKey(KeyCode key, bool down) {
  int i = Index(key);
  if (!i) return;
  if (down) {
    // A down for a key already held is a repeat and is dropped, so GetKeyDown is true for one
    // frame per press. After a pending release it is a new press.
    if (!held_[i] || pendingUp_[i]) pendingDown_[i] = true;
  } else {
    pendingUp_[i] = true;
  }
}

void Input::FeedMouseMove(Vector2 position) {
  mousePosition_ = position;
  mousePresent_ = true;
}

void Input::FeedMouseButton(int b, bool down) {
  if (!ValidButton(b)) return;
  if (down)
    mousePendingDown_[b] = true;
  else
    mousePendingUp_[b] = true;
}

void Input::FeedScroll(float steps) { pendingScroll_ += steps; }

void Input::FeedTouchDown(int id, Vector2 position) {
  for (auto& f : fingers_) {
    // An entry whose release is pending no longer matches, so an id reused within the same frame
    // gets a second entry and the first can still report Ended.
    if (f.id == id && f.down && !f.endedPending) {
      f.position = position;
      return;
    }
  }
  fingers_.push_back({id, position, position, true, true, false});
}

void Input::FeedTouchMove(int id, Vector2 position) {
  for (auto& f : fingers_)
    if (f.id == id && f.down && !f.endedPending) f.position = position;
}

void Input::FeedTouchUp(int id, Vector2 position) {
  for (auto& f : fingers_) {
    if (f.id == id && f.down && !f.endedPending) {
      f.position = position;
      // The finger only gets a mark here; it stays listed until BeginFrame has reported Ended.
      f.endedPending = true;
    }
  }
}

void Input::FeedText(const std::string& utf8) { pendingText_ += utf8; }

void Input::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

// Must run once per frame: a second call would find nothing pending and wipe the down and up edges
// before anyone read them.
void Input::BeginFrame() {
  for (int i = 0; i < static_cast<int>(KeyCode::Count); ++i) {
    down_[i] = pendingDown_[i];
    // A key pressed and released between two frames still counts as down for one frame.
    up_[i] = pendingUp_[i];
    // A tap within one frame leaves down_ and up_ true but held_ false, so GetKeyDown can be true
    // while GetKey is not.
    if (pendingDown_[i]) held_[i] = true;
    if (pendingUp_[i] && !pendingDown_[i]) held_[i] = false;
    if (pendingUp_[i] && pendingDown_[i]) held_[i] = false;
    pendingDown_[i] = pendingUp_[i] = false;
  }
  for (int b = 0; b < 3; ++b) {
    mouseDown_[b] = mousePendingDown_[b];
    mouseUp_[b] = mousePendingUp_[b];
    if (mousePendingDown_[b]) mouseHeld_[b] = true;
    if (mousePendingUp_[b]) mouseHeld_[b] = false;
    mousePendingDown_[b] = mousePendingUp_[b] = false;
  }
  // Several moves in a frame add up to one delta. The first move after Reset is measured from (0,
  // 0).
  mouseDelta_ = mousePosition_ - lastMousePosition_;
  lastMousePosition_ = mousePosition_;
  scroll_ = pendingScroll_;
  pendingScroll_ = 0.0f;
  text_ = pendingText_;
  pendingText_.clear();

  // Fingers reported Ended last frame are gone now.
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; }),
      fingers_.end());
  // Rebuilt from scratch, so a reference from GetTouch is good only until the next BeginFrame.
  touches_.clear();
  for (auto& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.beganPending ? Vector2(0, 0) : f.position - f.lastPosition;
    if (f.beganPending)
      t.phase = TouchPhase::Began;
    else if (f.endedPending)
      t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != Vector2(0, 0))
      t.phase = TouchPhase::Moved;
    else
      t.phase = TouchPhase::Stationary;
    // A finger that went down and up between two frames shows Began now and Ended next frame.
    if (f.endedPending && !f.beganPending) f.down = false;
    // Cleared only after the test above; otherwise a tap's finger would be dropped without ever
    // showing Ended.
    f.beganPending = false;
    f.lastPosition = f.position;
    touches_.push_back(t);
  }
}

// The screen size is kept, as it describes the window and not an event.
void Input::Reset() {
  touches_.clear();
  fingers_.clear();
  std::fill(std::begin(held_), std::end(held_), false);
  std::fill(std::begin(down_), std::end(down_), false);
  std::fill(std::begin(up_), std::end(up_), false);
  std::fill(std::begin(pendingDown_), std::end(pendingDown_), false);
  std::fill(std::begin(pendingUp_), std::end(pendingUp_), false);
  for (int b = 0; b < 3; ++b)
    mouseHeld_[b] = mouseDown_[b] = mouseUp_[b] = mousePendingDown_[b] = mousePendingUp_[b] = false;
  mousePosition_ = lastMousePosition_ = mouseDelta_ = Vector2(0, 0);
  mousePresent_ = false;
  pendingScroll_ = scroll_ = 0.0f;
  pendingText_.clear();
  text_.clear();
}

}  // namespace engine
