/*
 * Plays a text script of taps, drags, keys and checks against a running scene. Load reads the file
 * and Parse turns its lines into commands, so unknown names, wrong argument counts and malformed
 * numbers are reported before anything runs. After Begin, BeforeFrame is meant to be called once
 * per frame: it passes the current command to Run until that reports it finished, then goes on to
 * the next. Longer commands keep their progress in members such as frame_ and gesture_, which
 * BeforeFrame resets between commands. The first failure is stored with the script's name and
 * line, and ends the run.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/RectMask2D.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/RichText.h"
#include "engine/widgets/ScrollItemCulling.h"
#include "engine/widgets/ScrollRect.h"
#include "engine/widgets/Text.h"

namespace scooter {

using engine::Input;
using engine::Vector2;

namespace {

constexpr int kDefaultIdleFrames = 600;
constexpr int kDefaultGestureFrames = 10;
constexpr int kScrollTries = 20;

// Splits a line into words; "double quoted" words may hold spaces, \", \\ and \n.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
  // A closing quote ends its word at once, so "a"b gives two words, while a quote inside an
  // unquoted word is an ordinary character.
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        // A backslash keeps the next character as it is, apart from n, which becomes a line break.
        // At the very end of the line it has nothing to escape, so it is kept as text and the word
        // then fails as not closed.
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          w += e == 'n' ? '\n' : e;
        } else if (c == '"') {
          closed = true;
          break;
        } else {
          w += c;
        }
      }
      if (!closed) {
        why = "a quoted text is not closed";
        return false;
      }
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w += line[i++];
    }
    words.push_back(w);
  }
  return true;
}

bool ToNumber(const std::string& s, float& out) {
  char* end = nullptr;
  // strtof stops at the first character it cannot use, so requiring the end of the string rejects
  // "12px". The finite check rejects "inf", "nan" and values too large for a float.
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool ToCount(const std::string& s, int& out) {
  float f = 0;
  if (!ToNumber(s, f) || f < 0 || f != std::floor(f) || f > 1e7f) return false;
  out = static_cast<int>(f);
  return true;
}

// The SDL key names a script may use.
engine::KeyCode KeyFromName(const std::string& name) {
  using engine::KeyCode;
  static const std::pair<const char*, KeyCode> named[] = {{"Escape", KeyCode::Escape},
                                                          {"AC Back", KeyCode::Escape},
                                                          {"Backspace", KeyCode::Backspace},
                                                          {"Tab", KeyCode::Tab},
                                                          {"Return", KeyCode::Return},
                                                          {"Enter", KeyCode::Return},
                                                          {"Space", KeyCode::Space},
                                                          {"Delete", KeyCode::Delete},
                                                          {"Up", KeyCode::UpArrow},
                                                          {"Down", KeyCode::DownArrow},
                                                          {"Left", KeyCode::LeftArrow},
                                                          {"Right", KeyCode::RightArrow},
                                                          {"Home", KeyCode::Home},
                                                          {"End", KeyCode::End},
                                                          {"PageUp", KeyCode::PageUp},
                                                          {"PageDown", KeyCode::PageDown},
                                                          {"Left Shift", KeyCode::LeftShift},
                                                          {"Right Shift", KeyCode::RightShift},
                                                          {"Left Ctrl", KeyCode::LeftControl},
                                                          {"Right Ctrl", KeyCode::RightControl},
                                                          {"Left Alt", KeyCode::LeftAlt},
                                                          {"Right Alt", KeyCode::RightAlt}};
  for (auto& [n, k] : named)
    if (name == n) return k;
  // A single letter works in either case. The sums here and for the F keys rely on the enum
  // listing A to Z, 0 to 9 and F1 to F12 without gaps: "F5" gives F1 + 4, and "F13" falls through
  // to None.
  if (name.size() == 1) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
    if (c >= '0' && c <= '9')
      return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  }
  if (name.size() >= 2 && name[0] == 'F') {
    int n = 0;
    if (ToCount(name.substr(1), n) && n >= 1 && n <= 12)
      return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (n - 1));
  }
  return KeyCode::None;
}

struct Arity {
  const char* name;
  size_t min, max;
};
// A new command needs an entry here and a branch in Run; if its arguments are numbers, Parse also
// has to be told to check them.
constexpr Arity kCommands[] = {{"wait", 1, 1},
                               {"wait-idle", 0, 1},
                               {"tap", 2, 2},
                               {"tap-node", 1, 1},
                               {"tap-text", 1, 1},
                               {"scroll-to-text", 1, 1},
                               {"drag", 4, 5},
                               {"pinch", 3, 4},
                               {"type", 1, 1},
                               {"key", 1, 1},
                               {"screenshot", 1, 1},
                               {"expect-text", 1, 1},
                               {"expect-no-text", 1, 1},
                               {"expect-log", 1, 1}};

// The on-screen rectangle a label can be seen in: its own, cut by the screen and by every
// clipping ancestor. Zero-sized when nothing of it shows.
engine::UIRect SeenRect(engine::Node* n) {
  auto* rect = n->GetComponent<engine::RectTransform>();
  if (!rect) return {};
  engine::UIRect seen = rect->WorldRect().Intersect(engine::UIRect(
      0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())));
  // The walk starts at the parent, so a mask on the label's own node does not cut it.
  for (engine::Node* p = n->parent(); p; p = p->parent())
    if (p->GetComponent<engine::RectMask2D>())
      if (auto* r = p->GetComponent<engine::RectTransform>()) seen = seen.Intersect(r->WorldRect());
  return seen;
}

bool IsShown(engine::Text* t) {
  return t->isActiveAndEnabled() && t->node()->activeInHierarchy() && t->color.a > 0.01f;
}

void Collect(engine::Node* n, const std::string& text, std::vector<engine::Text*>& out) {
  // An inactive node ends the search of its whole subtree. Parents are added before their children
  // and siblings in order, which ShownTexts relies on when it reverses the list.
  if (!n->activeInHierarchy()) return;
  if (auto* t = n->GetComponent<engine::Text>();
      t && IsShown(t) && InputScript::VisibleCharacters(t->text) == text)
    out.push_back(t);
  for (int i = 0; i < n->childCount(); ++i) Collect(n->GetChild(i), text, out);
}

// An item of a long list that holds a label with exactly `text` in the part the list hides
// while the item is far out of view (ScrollItemCulling): the item keeps its place, so a
// script can scroll to it. Null when there is none.
engine::Node* CulledItemWithText(engine::Scene& scene, const std::string& text,
                                 engine::ScrollRect** scroll) {
  std::vector<engine::ScrollItemCulling*> lists;
  for (engine::Node* root : scene.RootNodes())
    for (auto* l : root->GetComponentsInChildren<engine::ScrollItemCulling>()) lists.push_back(l);
  for (engine::ScrollItemCulling* list : lists) {
    auto* rect = list->GetComponent<engine::ScrollRect>();
    if (!rect || !rect->content) continue;
    for (auto& item : rect->content->node()->children()) {
      engine::Node* part = item->activeSelf() ? item->FindChild(list->partName) : nullptr;
      if (!part || part->activeSelf()) continue;
      for (engine::Text* t : part->GetComponentsInChildren<engine::Text>(true)) {
        bool shownInPart = t->color.a > 0.01f;
        // activeInHierarchy would be false for everything under the hidden part, so the nodes from
        // the label up to the part are checked one by one: the question is whether the label would
        // show once the part is switched on.
        for (engine::Node* n = t->node(); n != part && shownInPart; n = n->parent())
          shownInPart = n->activeSelf();
        if (shownInPart && InputScript::VisibleCharacters(t->text) == text) {
          *scroll = rect;
          // The item is returned rather than the label, because ScrollToText measures and scrolls
          // to its rectangle.
          return item.get();
        }
      }
    }
  }
  return nullptr;
}

// Shown labels with exactly `text`, top-most (drawn last) first, whether on screen or not.
std::vector<engine::Text*> ShownTexts(engine::Scene& scene, const std::string& text) {
  std::vector<engine::Text*> all;
  for (engine::Node* root : scene.RootNodes()) Collect(root, text, all);
  std::reverse(all.begin(), all.end());
  return all;
}

bool IsAncestorOrSelf(const engine::Node* maybeAncestor, const engine::Node* n) {
  for (; n; n = n->parent())
    if (n == maybeAncestor) return true;
  return false;
}

}  // namespace

InputScript::~InputScript() {
  // The sink's lambda holds this, so it must not outlive the object. A negative logSink_ means
  // none is registered.
  if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
}

InputScript::InputScript(InputScript&& o) noexcept { *this = std::move(o); }

InputScript& InputScript::operator=(InputScript&& o) noexcept {
  if (this == &o) return *this;
  if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
  name_ = std::move(o.name_);
  commands_ = std::move(o.commands_);
  next_ = o.next_;
  frame_ = o.frame_;
  host_ = std::move(o.host_);
  failure_ = std::move(o.failure_);
  log_ = std::move(o.log_);
  gesture_ = std::move(o.gesture_);
  gestureFrame_ = o.gestureFrame_;
  scrollTries_ = o.scrollTries_;
  settledFrames_ = o.settledFrames_;
  logSink_ = -1;
  if (o.logSink_ >= 0) {
    // The sink writes into the object it was made for; make it anew for this one.
    engine::Log::RemoveSink(o.logSink_);
    // Marked as gone so that the destructor of o does not remove the same sink again.
    o.logSink_ = -1;
    logSink_ = engine::Log::AddSink(
        [this](engine::Log::Level, const std::string& line) { log_.push_back(line); });
  }
  return *this;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    if (error) *error = path + ": cannot read the script";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return Parse(ss.str(), path, error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& name,
                                              std::string* error) {
  InputScript s;
  s.name_ = name;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = name + ":" + std::to_string(number) + ": " + why;
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Counted before blank lines and comments are skipped, so that the numbers in messages match
    // the file.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Comments are whole lines; a # after a command is an ordinary word and counts as an argument.
    if (first == std::string::npos || line[first] == '#') continue;
    std::vector<std::string> words;
    std::string why;
    if (!SplitWords(line, words, why)) return fail(why);
    Command c{number, words[0], {words.begin() + 1, words.end()}};
    const Arity* arity = nullptr;
    for (auto& a : kCommands)
      if (c.name == a.name) arity = &a;
    if (!arity) return fail("unknown command \"" + c.name + "\"");
    if (c.args.size() < arity->min || c.args.size() > arity->max)
      return fail("\"" + c.name + "\" takes " + std::to_string(arity->min) +
                  (arity->max != arity->min ? " to " + std::to_string(arity->max) : "") +
                  " argument(s)");
    // Numbers are checked now so a typo fails before anything runs.
    size_t numeric = 0;
    if (c.name == "wait" || c.name == "wait-idle") numeric = c.args.size();
    if (c.name == "tap" || c.name == "drag" || c.name == "pinch") numeric = c.args.size();
    for (size_t i = 0; i < numeric; ++i) {
      float v = 0;
      if (!ToNumber(c.args[i], v)) return fail("\"" + c.args[i] + "\" is not a number");
    }
    if (c.name == "key" && KeyFromName(c.args[0]) == engine::KeyCode::None)
      return fail("unknown key \"" + c.args[0] + "\"");
    s.commands_.push_back(std::move(c));
  }
  return s;
}

void InputScript::Begin(Host host) {
  // Log lines are gathered from here on, so expect-log cannot see earlier ones. A second call
  // replaces the host but keeps the existing sink, otherwise lines would be stored twice.
  host_ = std::move(host);
  if (logSink_ < 0)
    logSink_ = engine::Log::AddSink(
        [this](engine::Log::Level, const std::string& line) { log_.push_back(line); });
}

Vector2 InputScript::ToScreen(float x, float y) {
  float w = static_cast<float>(Input::screenWidth()), h = static_cast<float>(Input::screenHeight());
  // Script positions lie on a 1080 by 1920 page with y down from the top; the result is in screen
  // pixels with y up. On a 540 by 960 screen, (270, 480) becomes (135, 720).
  return {x * w / 1080.0f, h - y * h / 1920.0f};
}

std::string InputScript::VisibleCharacters(const std::string& text) {
  auto styled = engine::RichText::Parse(engine::TextEncoding::Utf8ToUtf32(text), true,
                                        engine::Vector4(1), 1, false, false);
  std::u32string plain;
  for (auto& c : styled) plain += c.cp;
  return engine::TextEncoding::Utf32ToUtf8(plain);
}

std::vector<engine::Text*> InputScript::FindTexts(engine::Scene& scene, const std::string& text,
                                                  bool hitTestable) {
  std::vector<engine::Text*> found;
  for (engine::Text* t : ShownTexts(scene, text)) {
    engine::UIRect seen = SeenRect(t->node());
    if (seen.width <= 0 || seen.height <= 0) continue;
    if (hitTestable) {
      // The ray goes through the middle of the part that shows, the same point tap-text presses.
      // The front-most hit must be the label or one of its ancestors, such as a button around it.
      // Without an event system no label passes.
      auto* events = engine::EventSystem::current();
      if (!events) continue;
      std::vector<engine::RaycastResult> hits;
      events->RaycastAll(seen.center(), hits);
      if (hits.empty() || !IsAncestorOrSelf(hits.front().node.get(), t->node())) continue;
    }
    found.push_back(t);
  }
  return found;
}

bool InputScript::Fail(const Command& c, const std::string& why) {
  failure_ = name_ + ":" + std::to_string(c.line) + ": " + c.name + ": " + why;
  // Returns false so that Run can return it directly; BeforeFrame looks at failed() before it
  // reads false as not finished yet.
  return false;
}

bool InputScript::BeforeFrame() {
  if (failed()) return false;
  // A command that finishes at once is followed by the next in the same call, so a row of
  // expect-text lines costs no frames. The result is true while a command is still going, and
  // false both at the end of the script and on failure, which failed() tells apart.
  while (next_ < commands_.size()) {
    const Command& c = commands_[next_];
    bool finished = Run(c);
    if (failed()) return false;
    if (!finished) {
      ++frame_;
      return true;  // the command goes on in the next frame
    }
    ++next_;
    frame_ = 0;
    gesture_.clear();
    gestureFrame_ = 0;
    scrollTries_ = 0;
    settledFrames_ = 0;
  }
  return false;
}

// Fingers of a gesture: down in its first frame, moved in the following ones, up in the last.
// It ends one frame after the release, so the next command's fingers go down in a frame of
// their own.
bool InputScript::PlayGesture() {
  // A tap has two entries, so it takes three calls: down, up, and this one, which returns true.
  if (gestureFrame_ >= gesture_.size()) {
    gesture_.clear();
    gestureFrame_ = 0;
    return true;
  }
  const size_t i = gestureFrame_++;
  const auto& now = gesture_[i];
  // The index serves as the touch id. Entries must list the same number of fingers, as the
  // previous entry is read at the same index, and a gesture needs at least two entries or the
  // release would not be sent.
  for (size_t f = 0; f < now.size(); ++f) {
    int id = static_cast<int>(f);
    if (i == 0)
      Input::FeedTouchDown(id, now[f]);
    else if (i + 1 == gesture_.size())
      Input::FeedTouchUp(id, now[f]);
    else if (now[f] != gesture_[i - 1][f])
      Input::FeedTouchMove(id, now[f]);
  }
  return false;
}

bool InputScript::Run(const Command& c) {
  auto num = [&](size_t i) { return std::strtof(c.args[i].c_str(), nullptr); };
  auto playGesture = [&] { return PlayGesture(); };
  auto tapAt = [&](Vector2 p) {
    gesture_ = {{p}, {p}};
    return PlayGesture();
  };
  engine::Scene* scene = host_.scene;

  // frame_ is 0 on the first call, so "wait 2" lets two frames pass and "wait 0" none.
  if (c.name == "wait") return frame_ >= static_cast<int>(num(0));
  if (c.name == "wait-idle") {
    int max = c.args.empty() ? kDefaultIdleFrames : static_cast<int>(num(0));
    // Idle before two frames in a row: what a frame started counts, and the screen has had a
    // frame to show that the loads ended.
    settledFrames_ = (!host_.idle || host_.idle()) ? settledFrames_ + 1 : 0;
    // Success is tested before the limit. With a host idle from the start, the count is 1 in frame
    // 0 and 2 in frame 1, where this ends; a busy frame sets it back to 0.
    if (frame_ > 0 && settledFrames_ >= 2) return true;
    if (frame_ >= max) return Fail(c, "still loading after " + std::to_string(max) + " frames");
    return false;
  }
  if (c.name == "tap") {
    if (frame_ == 0) return tapAt(ToScreen(num(0), num(1)));
    return playGesture();
  }
  if (c.name == "tap-node") {
    // The target is located in the first frame alone; later calls replay the stored points even if
    // the node moves. Unlike tap-text, nothing here checks that the node is on screen or
    // uncovered.
    if (frame_ == 0) {
      engine::Node* n = scene ? scene->Find(c.args[0]) : nullptr;
      if (!n) return Fail(c, "no node \"" + c.args[0] + "\"");
      if (!n->activeInHierarchy()) return Fail(c, "\"" + c.args[0] + "\" is hidden");
      auto* rect = n->GetComponent<engine::RectTransform>();
      if (!rect) return Fail(c, "\"" + c.args[0] + "\" has no rectangle");
      return tapAt(rect->WorldRect().center());
    }
    return playGesture();
  }
  if (c.name == "tap-text") {
    if (frame_ == 0) {
      auto found = scene ? FindTexts(*scene, c.args[0], true) : std::vector<engine::Text*>{};
      if (found.empty())
        return Fail(c, "no visible element that can be tapped shows \"" + c.args[0] + "\"");
      return tapAt(SeenRect(found.front()->node()).center());
    }
    return playGesture();
  }
  if (c.name == "scroll-to-text") return ScrollToText(c);
  if (c.name == "drag") {
    if (frame_ == 0) {
      int frames =
          c.args.size() > 4 ? std::max(1, static_cast<int>(num(4))) : kDefaultGestureFrames;
      Vector2 a = ToScreen(num(0), num(1)), b = ToScreen(num(2), num(3));
      // The loop gives frames + 1 points, and the extra entry after it is the release at the end
      // point. The default of 10 makes 12 entries: down, 10 moves, up. The lower bound of 1 keeps
      // the division defined.
      for (int k = 0; k <= frames; ++k)
        gesture_.push_back({a + (b - a) * (static_cast<float>(k) / static_cast<float>(frames))});
      gesture_.push_back({b});
    }
    return playGesture();
  }
  if (c.name == "pinch") {
    if (frame_ == 0) {
      int frames =
          c.args.size() > 3 ? std::max(1, static_cast<int>(num(3))) : kDefaultGestureFrames;
      Vector2 centre = ToScreen(num(0), num(1));
      // Distances run from the centre to either finger: 150 script units at first, then that times
      // the third argument. On a 1080 wide screen a factor of 2 takes them from 150 to 300 pixels.
      float from = ToScreen(150, 0).x, to = from * num(2);
      for (int k = 0; k <= frames; ++k) {
        float d = from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames));
        gesture_.push_back({centre - Vector2(d, 0), centre + Vector2(d, 0)});
      }
      gesture_.push_back(gesture_.back());
    }
    return playGesture();
  }
  if (c.name == "type") {
    Input::FeedText(c.args[0]);
    return true;
  }
  if (c.name == "key") {
    // Down, up, and a frame of its own after the release (as a gesture).
    if (frame_ < 2) Input::FeedKey(KeyFromName(c.args[0]), frame_ == 0);
    return frame_ >= 2;
  }
  if (c.name == "screenshot") {
    if (!host_.screenshot || !host_.screenshot(c.args[0]))
      return Fail(c, "cannot write \"" + c.args[0] + "\"");
    return true;
  }
  if (c.name == "expect-text" || c.name == "expect-no-text") {
    // Looks once, at the current state, so a text that appears later needs a wait before it.
    // Labels off the screen or cut away by masks do not count as seen.
    bool seen = scene && !FindTexts(*scene, c.args[0], false).empty();
    if (c.name == "expect-text" && !seen) return Fail(c, "\"" + c.args[0] + "\" is not visible");
    if (c.name == "expect-no-text" && seen) return Fail(c, "\"" + c.args[0] + "\" is visible");
    return true;
  }
  if (c.name == "expect-log") {
    // A case-sensitive search for part of a line, over what was logged since Begin, not since the
    // last command.
    for (auto& line : log_)
      if (line.find(c.args[0]) != std::string::npos) return true;
    return Fail(c, "no log line holds \"" + c.args[0] + "\"");
  }
  return Fail(c, "unknown command");
}

bool InputScript::ScrollToText(const Command& c) {
  // A drag under way is played to its end before positions are measured again, since they change
  // while it moves.
  if (!gesture_.empty()) {
    PlayGesture();
    return false;  // looked at again once the content has moved
  }
  engine::Text* label = nullptr;
  engine::ScrollRect* scroll = nullptr;
  if (host_.scene)
    for (engine::Text* t : ShownTexts(*host_.scene, c.args[0])) {
      // The nearest scroll view above the label is used; a label outside any scroll view is passed
      // over for the next match.
      for (engine::Node* p = t->node()->parent(); p && !scroll; p = p->parent())
        scroll = p->GetComponent<engine::ScrollRect>();
      if (scroll) {
        label = t;
        break;
      }
    }
  engine::Node* target = label ? label->node() : nullptr;
  // Here target is the list item while label stays null, which the checks below use to tell a
  // hidden label from one that shows.
  if (!scroll && host_.scene) target = CulledItemWithText(*host_.scene, c.args[0], &scroll);
  if (!scroll) return Fail(c, "no scroll view holds \"" + c.args[0] + "\"");
  auto* viewRect = scroll->viewport ? scroll->viewport.get()
                                    : scroll->node()->GetComponent<engine::RectTransform>();
  auto* labelRect = target->GetComponent<engine::RectTransform>();
  if (!viewRect || !labelRect) return Fail(c, "the scroll view has no rectangle");
  engine::UIRect view = viewRect->WorldRect(), item = labelRect->WorldRect();
  // In view means within the bounds, give or take half a pixel, or covering the whole span, the
  // best an item larger than the view can do: 100 to 1300 passes in a view from 200 to 1000.
  auto inside = [](float lo, float hi, float vlo, float vhi) {
    return (lo >= vlo - 0.5f && hi <= vhi + 0.5f) || (lo <= vlo && hi >= vhi);
  };
  // An axis that does not scroll counts as in view, since no drag could change it.
  bool inX = !scroll->horizontal || inside(item.x, item.xMax(), view.x, view.xMax());
  bool inY = !scroll->vertical || inside(item.y, item.yMax(), view.y, view.yMax());
  // The count rises per look, not per frame of a drag, so at most 20 drags are made and the 21st
  // look has to find the label in view.
  if (++scrollTries_ > kScrollTries && !(inX && inY && label))
    return Fail(c, "\"" + c.args[0] + "\" did not come into view");
  if (inX && inY) return label != nullptr;  // a list item in view shows its label next frame
  // A drag moves the content with the finger: towards the middle, at most 40 % of the view.
  Vector2 delta = view.center() - item.center();
  if (!scroll->horizontal || inX) delta.x = 0;
  if (!scroll->vertical || inY) delta.y = 0;
  // In a view 1000 high, an item centred 900 below the middle gives a delta of 900, cut to 400;
  // the next look measures what is left.
  delta.x = std::clamp(delta.x, -0.4f * view.width, 0.4f * view.width);
  delta.y = std::clamp(delta.y, -0.4f * view.height, 0.4f * view.height);
  // The path is centred on the view's middle, so with the limit above both ends lie within 20 % of
  // it and the finger stays inside the view.
  Vector2 from = view.center() - delta * 0.5f;
  // Eleven points and the six repeats below make 17 entries; the last is the release, so the
  // finger rests for five frames.
  for (int k = 0; k <= kDefaultGestureFrames; ++k)
    gesture_.push_back({from + delta * (static_cast<float>(k) / kDefaultGestureFrames)});
  // Held still before lifting, so the content does not fly on.
  for (int k = 0; k < 6; ++k) gesture_.push_back(gesture_.back());
  PlayGesture();
  return false;
}

}  // namespace scooter
