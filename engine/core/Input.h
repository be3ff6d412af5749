#pragma once

#include <string>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Math.h"
#include "engine/core/Touch.h"

namespace engine {

// Input as the frame sees it. A source (SDL in the app, a script in tests) feeds raw events
// at any time; the frame loop calls BeginFrame, which turns them into this frame's state.
// Screen positions are pixels with the origin at the bottom-left corner.
class Input {
 public:
  // --- read by components
  static int touchCount() { return static_cast<int>(touches_.size()); }
  static const Touch& GetTouch(int index) { return touches_.at(index); }
  static const std::vector<Touch>& touches() { return touches_; }

  static bool GetKey(KeyCode key);      // held
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);    // went up this frame
  static bool anyKeyDown();

  static bool GetMouseButton(int button);  // 0 primary, 1 secondary, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // The primary pointer (first touch, else the primary mouse button) went down this frame;
  // `position` (when given) receives where.
  static bool PrimaryPointerDown(Vector2* position = nullptr);
  static Vector2 mousePosition() { return mousePosition_; }
  static bool mousePresent() { return mousePresent_; }

  // "Mouse X" and "Mouse Y": the pointer's movement this frame in pixels times 0.1;
  // "Mouse ScrollWheel": wheel steps this frame times 0.1. Unknown names read 0.
  static float GetAxis(const std::string& name);

  static std::string inputString() { return text_; }  // text typed this frame (UTF-8)

  static int screenWidth() { return screenWidth_; }
  static int screenHeight() { return screenHeight_; }

  // --- fed by a source
  static void FeedKey(KeyCode key, bool down);
  static void FeedMouseMove(Vector2 position);
  static void FeedMouseButton(int button, bool down);
  static void FeedScroll(float steps);
  static void FeedTouchDown(int fingerId, Vector2 position);
  static void FeedTouchMove(int fingerId, Vector2 position);
  static void FeedTouchUp(int fingerId, Vector2 position);
  static void FeedText(const std::string& utf8);
  static void SetScreenSize(int width, int height);

  // Called once per frame by the frame loop before any component runs.
  static void BeginFrame();
  // Forgets all state and pending events (a new scene, a new test).
  static void Reset();

 private:
  struct Finger {
    int id;
    Vector2 position;
    Vector2 lastPosition;
    bool down;
    bool beganPending;
    bool endedPending;
  };
  static inline std::vector<Touch> touches_;
  static inline std::vector<Finger> fingers_;
  static inline bool held_[static_cast<int>(KeyCode::Count)] = {};
  static inline bool down_[static_cast<int>(KeyCode::Count)] = {};
  static inline bool up_[static_cast<int>(KeyCode::Count)] = {};
  static inline bool pendingDown_[static_cast<int>(KeyCode::Count)] = {};
  static inline bool pendingUp_[static_cast<int>(KeyCode::Count)] = {};
  static inline bool mouseHeld_[3] = {};
  static inline bool mouseDown_[3] = {};
  static inline bool mouseUp_[3] = {};
  static inline bool mousePendingDown_[3] = {};
  static inline bool mousePendingUp_[3] = {};
  static inline Vector2 mousePosition_{0, 0};
  static inline Vector2 lastMousePosition_{0, 0};
  static inline Vector2 mouseDelta_{0, 0};
  static inline bool mousePresent_ = false;
  static inline float pendingScroll_ = 0.0f;
  static inline float scroll_ = 0.0f;
  static inline std::string pendingText_;
  static inline std::string text_;
  static inline int screenWidth_ = 1080;
  static inline int screenHeight_ = 1920;
};

}  // namespace engine
