#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Renderer;

struct WindowOptions {
  std::string title = "Scooter Configurator";
  int width = 540;  // portrait, in pixels
  int height = 960;
  // No window: SDL's offscreen video driver (EGL on Mesa) with the same renderer.
  bool headless = false;
  int samples = 4;  // MSAA of the screen picture
  bool resizable = true;
};

// The app's window with its OpenGL ES 3.0 context and Renderer. Events become engine::Input:
// keys, text, wheel, touches; the mouse acts as one finger (id 0) and, with Ctrl held, a
// second finger (id 1) mirrored about the window's centre so pinch and twist can be tried.
class Window {
 public:
  // Null (and `error`) when no window or context can be had.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error = nullptr);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Feeds pending events to Input; false once the window was asked to close.
  bool PumpEvents();
  // Shows the renderer's screen picture.
  void Present();
  // Lets the system dim and sleep the screen, or keeps it awake.
  void SetScreenSaverEnabled(bool enabled);

  int width() const { return width_; }  // drawable pixels
  int height() const { return height_; }
  bool headless() const { return headless_; }
  Renderer& renderer() { return *renderer_; }

  // Called when the app goes to the background (true) and comes back (false).
  std::function<void(bool paused)> onPause;

 private:
  Window() = default;
  struct Impl;
  void HandleEvent(const void* sdlEvent);
  void UpdateSize();

  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Renderer> renderer_;
  int width_ = 0, height_ = 0;
  bool headless_ = false;
  bool quit_ = false;
};

}  // namespace engine
