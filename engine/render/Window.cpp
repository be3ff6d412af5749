/*
 * Opens an SDL window with an OpenGL ES context, hands it to a Renderer and turns SDL events into
 * Input calls. Create builds things in a fixed order, and the destructor takes them down in
 * reverse. In each frame PumpEvents drains the queue through HandleEvent, and Present then shows
 * the picture, or only finishes the GL work when headless. Positions reach Input in drawable
 * pixels with the origin at the bottom left, so width_ and height_ must be current before pointer
 * events are converted.
 */
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Renderer.h"

namespace engine {

// Pointer state carried from one event to the next. secondFinger is true only while leftHeld is,
// so releasing the left button ends both mouse touches. Touch ids 0 and 1 belong to the mouse,
// which is why real fingers start at 10.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool leftHeld = false;
  bool secondFinger = false;
  Vector2 mouse{0, 0};
  std::map<SDL_FingerID, int> fingers;  // SDL's ids to small ones from 10 up
};

namespace {

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must keep each of those runs
// unbroken and in the same order as SDL: SDLK_c becomes A + 2. Other keys need a case of their
// own; None means HandleEvent feeds no key.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    case SDLK_HOME:
      return KeyCode::Home;
    case SDLK_END:
      return KeyCode::End;
    case SDLK_PAGEUP:
      return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
      return KeyCode::PageDown;
    case SDLK_LSHIFT:
      return KeyCode::LeftShift;
    case SDLK_RSHIFT:
      return KeyCode::RightShift;
    case SDLK_LCTRL:
      return KeyCode::LeftControl;
    case SDLK_RCTRL:
      return KeyCode::RightControl;
    case SDLK_LALT:
      return KeyCode::LeftAlt;
    case SDLK_RALT:
      return KeyCode::RightAlt;
    default:
      return KeyCode::None;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver makes a few allocations once per load that it never frees, and SDL unloads it
// with the video subsystem, so LeakSanitizer's report at exit shows them in an unloaded module
// that no suppression can name. Keeping the driver's libraries loaded until exit lets
// lsan.supp name them.
void KeepGlDriverLoaded() {
  std::vector<std::string> names;
  // A C callback cannot capture, so the list travels through `out`. Returning 0 carries the walk
  // on to the next library.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        for (std::string_view part : {"mesa", "gallium", "_dri", "glapi", "libEGL", "libGLX"})
          if (name.find(part) != std::string_view::npos) {
            static_cast<std::vector<std::string>*>(out)->emplace_back(name);
            // A path can match several parts, as one with both "mesa" and "libEGL" does; stopping
            // at the first lists it once.
            break;
          }
        return 0;
      },
      &names);
  // RTLD_NOLOAD opens only what is already in memory, and RTLD_NODELETE then keeps it there even
  // after SDL closes its own handle.
  for (const std::string& name : names)
    dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

// The order matters: hints go before the video subsystem starts, GL attributes before the window
// is made, and a current context before GL calls or the Renderer. Each failure returns null with
// SDL's message added to the text.
std::unique_ptr<Window> Window::Create(const WindowOptions& o, std::string* error) {
  auto fail = [error](const std::string& what) -> std::unique_ptr<Window> {
    std::string text = what + ": " + SDL_GetError();
    Log::Error(text);
    if (error) *error = text;
    return nullptr;
  };
  // Override priority makes this win over an SDL_VIDEODRIVER environment variable.
  if (o.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Touches arrive as touches; the mouse is turned into a finger here.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    return fail("Cannot start SDL video");

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window only receives the finished (already multisampled) picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);

  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<Window> w(new Window());
  w->impl_ = std::make_unique<Impl>();
  w->headless_ = o.headless;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.headless) flags |= SDL_WINDOW_HIDDEN;
  w->impl_->window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                      SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!w->impl_->window) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("Cannot open a window");
  }
  w->impl_->context = SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) {
    SDL_DestroyWindow(w->impl_->window);
    w->impl_->window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("Cannot create an OpenGL ES 3.0 context");
  }
  SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context);
  // epoxy gives the version as major * 10 + minor, so 30 is 3.0. It asks the current context,
  // hence the check after SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 30) {
    SDL_GL_DeleteContext(w->impl_->context);
    SDL_DestroyWindow(w->impl_->window);
    w->impl_->window = nullptr;
    w->impl_->context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return fail("OpenGL ES 3.0 is not available");
  }
  // An interval of 1 makes swaps wait for the display; a headless run has no display to wait for.
  SDL_GL_SetSwapInterval(o.headless ? 0 : 1);
  // By now creating the context has loaded the driver, so its libraries can be found.
  KeepGlDriverLoaded();
  gl::SetContextAlive(true);
  Log::Info(std::string("Graphics: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
            " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + " (" +
            SDL_GetCurrentVideoDriver() + ")");
  w->UpdateSize();
  if (o.headless) {
    // The offscreen driver has no drawable size of its own.
    w->width_ = o.width;
    w->height_ = o.height;
  }
  Input::SetScreenSize(w->width_, w->height_);
  w->renderer_ = std::make_unique<Renderer>(o.samples);
  w->renderer_->SetScreenSize(w->width_, w->height_);
  return w;
}

// The renderer goes first, while the context still exists for any GL cleanup. Marking the context
// dead before deleting it lets textures that outlive the window skip their GL calls.
Window::~Window() {
  renderer_.reset();
  if (impl_) {
    gl::SetContextAlive(false);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

// Falls back to the window size when the drawable size is not positive. If that is no better, the
// last good size stays, so the scaling in HandleEvent never works with zero from here.
void Window::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  if (w <= 0 || h <= 0) SDL_GetWindowSize(impl_->window, &w, &h);
  if (w > 0 && h > 0) {
    width_ = w;
    height_ = h;
  }
}

// The queue is emptied even after a quit event. quit_ is never cleared, so once false is returned
// it stays false.
bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(&e);
  return !quit_;
}

void Window::SetScreenSaverEnabled(bool enabled) {
  if (enabled == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) return;
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

// Takes a void pointer, which keeps SDL's types out of Window.h; it must point to an SDL_Event.
void Window::HandleEvent(const void* ev) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(ev);
  Impl& s = *impl_;
  // Window points to drawable pixels, origin at the bottom-left.
  auto toScreen = [this, &s](int x, int y) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(s.window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(width_) / ww : 1.0f;
    float sy = wh > 0 ? static_cast<float>(height_) / wh : 1.0f;
    // SDL counts y downwards, so it is flipped. With a 270 x 480 window and a 540 x 960 drawable,
    // (10, 20) becomes (20, 920).
    return Vector2(x * sx, height_ - y * sy);
  };
  // Point reflection through the centre: at 540 x 960, (100, 200) gives (440, 760). Moving the
  // mouse outwards therefore spreads the two fingers, and circling the centre twists them.
  auto mirror = [this](Vector2 p) { return Vector2(width_ - p.x, height_ - p.y); };
  auto ctrlHeld = [] { return (SDL_GetModState() & KMOD_CTRL) != 0; };

  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_RESIZED) {
        // A headless window keeps the size asked for in Create, since its driver reports none of
        // its own.
        if (!headless_) UpdateSize();
        renderer_->SetScreenSize(width_, height_);
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        quit_ = true;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      // onPause may be unset, and calling an empty std::function throws.
      if (onPause) onPause(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      if (onPause) onPause(false);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      bool down = e.type == SDL_KEYDOWN;
      KeyCode k = MapKey(e.key.keysym.sym);
      // Auto-repeat is dropped so a held key counts as one press; releases still pass.
      if (k != KeyCode::None && !(down && e.key.repeat)) Input::FeedKey(k, down);
      bool isCtrl = e.key.keysym.sym == SDLK_LCTRL || e.key.keysym.sym == SDLK_RCTRL;
      // Ctrl pressed or let go in the middle of a drag adds or lifts the second finger. With both
      // Ctrl keys down, releasing one leaves the finger in place because ctrlHeld is still true.
      if (isCtrl && s.leftHeld && !e.key.repeat) {
        if (down && !s.secondFinger) {
          s.secondFinger = true;
          Input::FeedTouchDown(1, mirror(s.mouse));
        } else if (!down && s.secondFinger && !ctrlHeld()) {
          s.secondFinger = false;
          Input::FeedTouchUp(1, mirror(s.mouse));
        }
      }
      break;
    }
    case SDL_TEXTINPUT:
      Input::FeedText(e.text.text);
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which != SDL_TOUCH_MOUSEID)
        Input::FeedScroll(static_cast<float>(
            e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
      break;
    case SDL_MOUSEMOTION:
      // Mouse events that SDL makes out of touches are skipped; the same touch also arrives as a
      // finger event and would count twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      s.mouse = toScreen(e.motion.x, e.motion.y);
      Input::FeedMouseMove(s.mouse);
      if (s.leftHeld) {
        Input::FeedTouchMove(0, s.mouse);
        if (s.secondFinger) Input::FeedTouchMove(1, mirror(s.mouse));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      bool down = e.type == SDL_MOUSEBUTTONDOWN;
      // Buttons are numbered 0 left, 1 right, 2 middle. Others become -1: they still move the
      // mouse but feed no button, and only the left one goes on to act as a finger.
      int b = e.button.button == SDL_BUTTON_LEFT     ? 0
              : e.button.button == SDL_BUTTON_RIGHT  ? 1
              : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                     : -1;
      s.mouse = toScreen(e.button.x, e.button.y);
      Input::FeedMouseMove(s.mouse);
      if (b >= 0) Input::FeedMouseButton(b, down);
      if (b != 0) break;
      if (down) {
        s.leftHeld = true;
        Input::FeedTouchDown(0, s.mouse);
        if (ctrlHeld()) {
          s.secondFinger = true;
          Input::FeedTouchDown(1, mirror(s.mouse));
        }
      } else {
        s.leftHeld = false;
        Input::FeedTouchUp(0, s.mouse);
        if (s.secondFinger) {
          s.secondFinger = false;
          Input::FeedTouchUp(1, mirror(s.mouse));
        }
      }
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // SDL gives finger positions as fractions of the window from the top left: (0.25, 0.25) at
      // 540 x 960 becomes (135, 720).
      Vector2 p(e.tfinger.x * width_, height_ - e.tfinger.y * height_);
      auto it = s.fingers.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        // Takes the lowest free id. With 10 and 11 down, lifting the first frees 10, and the next
        // finger gets it while 11 keeps its own.
        int id = 10;
        while (std::any_of(s.fingers.begin(), s.fingers.end(),
                           [id](auto& f) { return f.second == id; }))
          ++id;
        s.fingers[e.tfinger.fingerId] = id;
        // Motion and release look the finger up in the map, so those of a finger whose press was
        // not seen are ignored.
        Input::FeedTouchDown(id, p);
      } else if (it != s.fingers.end()) {
        if (e.type == SDL_FINGERMOTION) {
          Input::FeedTouchMove(it->second, p);
        } else {
          Input::FeedTouchUp(it->second, p);
          s.fingers.erase(it);
        }
      }
      break;
    }
    default:
      break;
  }
}

void Window::Present() {
  if (headless_) {
    // Nothing swaps in a headless run, so the GL queue would only grow: each frame's work is
    // finished here instead.
    glFinish();
    return;
  }
  renderer_->Present(width_, height_);
  SDL_GL_SwapWindow(impl_->window);
}

}  // namespace engine
