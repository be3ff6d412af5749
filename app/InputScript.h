#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Node;
class Scene;
class Text;
}  // namespace engine

namespace scooter {

// A script of user input played frame by frame (scooter-configurator --script FILE): one
// command a line, coordinates in reference-layout units (1080 x 1920, origin top-left).
//
//   wait N                     N frames
//   wait-idle [MAX]            until nothing loads (at most MAX frames, 600 by default)
//   tap X Y | tap-node PATH | tap-text "TEXT"
//   scroll-to-text "TEXT"      drags the scroll view holding TEXT until TEXT is in view
//   drag X1 Y1 X2 Y2 [FRAMES]  one finger;  pinch X Y SCALE [FRAMES]  two fingers
//   type "TEXT" | key NAME     text into the focused field; a key (SDL names: Escape, Return)
//   screenshot FILE            the window's picture as PNG
//   expect-text "TEXT" | expect-no-text "TEXT" | expect-log "TEXT"
//   # comment
class InputScript {
 public:
  struct Command {
    int line = 0;
    std::string name;
    std::vector<std::string> args;
  };

  // What the script needs of the program around it.
  struct Host {
    engine::Scene* scene = nullptr;
    std::function<bool()> idle;                               // nothing loads now
    std::function<bool(const std::string& path)> screenshot;  // the last frame as PNG
  };

  // None and `error` ("FILE:LINE: why") for a script that cannot be read or parsed.
  static std::optional<InputScript> Load(const std::string& path, std::string* error);
  static std::optional<InputScript> Parse(const std::string& text, const std::string& name,
                                          std::string* error);

  // Starts recording the log (for expect-log). Call once before the first frame.
  void Begin(Host host);
  // Runs the script up to the next frame: feeds this frame's input, runs the checks that take
  // no frame. False when the script has ended (done() tells whether it succeeded).
  bool BeforeFrame();
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }  // "FILE:LINE: why"
  ~InputScript();
  InputScript() = default;
  InputScript(InputScript&&) noexcept;
  InputScript& operator=(InputScript&&) noexcept;

  // --- the scene as a shopper sees it (also for tests)
  // Screen pixels (origin bottom-left) of a reference-layout point.
  static engine::Vector2 ToScreen(float x, float y);
  // The text with its rich-text tags taken out.
  static std::string VisibleCharacters(const std::string& text);
  // Shown labels whose visible characters are exactly `text`, top-most first; with
  // `hitTestable`, only those a tap at their centre would reach.
  static std::vector<engine::Text*> FindTexts(engine::Scene& scene, const std::string& text,
                                              bool hitTestable);

 private:
  bool Fail(const Command& c, const std::string& why);
  // One frame of the current command; true when it is finished.
  bool Run(const Command& c);
  bool ScrollToText(const Command& c);
  bool PlayGesture();  // one frame of gesture_; true in the frame after its release

  std::string name_;
  std::vector<Command> commands_;
  size_t next_ = 0;
  int frame_ = 0;  // frames the current command has used
  Host host_;
  std::string failure_;
  std::vector<std::string> log_;
  int logSink_ = -1;
  // A gesture in flight: finger positions for each of its frames.
  std::vector<std::vector<engine::Vector2>> gesture_;
  size_t gestureFrame_ = 0;
  int scrollTries_ = 0;
  int settledFrames_ = 0;  // frames wait-idle has found nothing loading in a row
};

}  // namespace scooter
