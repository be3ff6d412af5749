/*
 * Turns the frame's touches or mouse state into widget events, at most one pass per frame when
 * reached through ProcessThisFrame. Process lays out the canvases, then takes each pointer through
 * hit test, hover, press or release, and drag. The state that links a press to its later drag and
 * release is kept per pointer in pointers_, with the mouse under -1. Events go through Execute,
 * whose handlers may destroy nodes or change the selection, so nodes are held as Ptr across calls.
 */
#include "engine/widgets/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/GraphicWalker.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

namespace {

// Takes a single event bit; a combined mask matches no case and does nothing.
void Call(PointerHandler& h, unsigned event, PointerEventData& d) {
  switch (event) {
    case PointerHandler::PointerEnter:
      return h.OnPointerEnter(d);
    case PointerHandler::PointerExit:
      return h.OnPointerExit(d);
    case PointerHandler::PointerDown:
      return h.OnPointerDown(d);
    case PointerHandler::PointerUp:
      return h.OnPointerUp(d);
    case PointerHandler::PointerClick:
      return h.OnPointerClick(d);
    case PointerHandler::InitializePotentialDrag:
      return h.OnInitializePotentialDrag(d);
    case PointerHandler::BeginDrag:
      return h.OnBeginDrag(d);
    case PointerHandler::Drag:
      return h.OnDrag(d);
    case PointerHandler::EndDrag:
      return h.OnEndDrag(d);
    case PointerHandler::Scroll:
      return h.OnScroll(d);
    case PointerHandler::Select:
      return h.OnSelect(d);
    case PointerHandler::Deselect:
      return h.OnDeselect(d);
    default:
      return;
  }
}

// A handler counts only if its component is enabled and its mask contains the event, so disabled
// widgets let the search go on to their parents.
bool Handles(Node* n, unsigned event) {
  for (int i = 0; i < n->componentCount(); ++i) {
    Component* c = n->GetComponentAt(i);
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h && c->isActiveAndEnabled() && (h->HandledEvents() & event)) return true;
  }
  return false;
}

// Starts with the node itself and ends at the root; null gives an empty chain.
std::vector<Node*> Chain(Node* n) {
  std::vector<Node*> out;
  for (; n; n = n->parent()) out.push_back(n);
  return out;
}

}  // namespace

void EventSystem::Fields(FieldVisitor& v) {
  v("pixelDragThreshold", pixelDragThreshold);
  v("wheelStep", wheelStep);
}

void EventSystem::OnEnable() { current_ = this; }

void EventSystem::OnDisable() {
  // Another event system may have been enabled since, and it must stay current.
  if (current_ == this) current_ = nullptr;
}

Node* EventSystem::GetEventHandler(Node* node, unsigned event) {
  for (Node* n = node; n; n = n->parent())
    if (Handles(n, event)) return n;
  return nullptr;
}

bool EventSystem::Execute(Node* node, unsigned event, PointerEventData& data) {
  if (!node) return false;
  // Collected before any handler runs, so components added or removed by a handler do not disturb
  // the loop.
  std::vector<Ptr<Component>> handlers;
  for (int i = 0; i < node->componentCount(); ++i) {
    Component* c = node->GetComponentAt(i);
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (h && c->isActiveAndEnabled() && (h->HandledEvents() & event)) handlers.emplace_back(c);
  }
  for (auto& p : handlers) {
    // A handler may destroy or hide another one on the way.
    Component* c = p.get();
    if (!c || !c->isActiveAndEnabled()) continue;
    Call(*dynamic_cast<PointerHandler*>(c), event, data);
  }
  // True when handlers were found at the start, even if an earlier one disabled the rest.
  return !handlers.empty();
}

Node* EventSystem::ExecuteHierarchy(Node* node, unsigned event, PointerEventData& data) {
  Node* h = GetEventHandler(node, event);
  if (h) Execute(h, event, data);
  return h;
}

void EventSystem::SetSelectedGameObject(Node* node) {
  if (selected_.get() == node) return;
  PointerEventData data;
  Ptr<Node> old = selected_;
  // Changed before any event goes out, so handlers already see the new selection.
  selected_ = Ptr<Node>(node);
  if (old) Execute(old.get(), PointerHandler::Deselect, data);
  // A Deselect handler may have selected something else; then this node gets no Select.
  if (node && selected_.get() == node) Execute(node, PointerHandler::Select, data);
}

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& results) const {
  results.clear();
  std::vector<GraphicEntry> entries;
  GraphicWalker::Collect(entries);
  // Walked from the end, because entries come in drawing order and the last drawn is on top.
  for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
    const GraphicEntry& e = entries[i];
    Graphic* g = e.graphic;
    if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
    if (e.clipped && !e.clip.Contains(p)) continue;
    RectTransform* rt = g->rectTransform();
    if (!rt) continue;
    // Takes the screen point into the widget's own space, so scaled or rotated rectangles are
    // tested correctly.
    Vector2 local(glm::inverse(e.world) * Vector4(p, 0, 1));
    if (!rt->rect().Contains(local) || !g->Raycast(p)) continue;
    results.push_back({Ptr<Node>(g->node()), g, p, i});
  }
}

RaycastResult EventSystem::Raycast(Vector2 p) const {
  std::vector<RaycastResult> results;
  RaycastAll(p, results);
  return results.empty() ? RaycastResult{} : results.front();
}

Node* EventSystem::currentSelectedGameObject() const {
  ProcessThisFrame();
  return selected_.get();
}

void EventSystem::ProcessThisFrame() const {
  // The processing flag stops a handler that asks for the selection from starting a second pass
  // inside the first.
  if (processing_ || processedFrame_ == Time::frameCount() || !isActiveAndEnabled()) return;
  const_cast<EventSystem*>(this)->Process();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  ProcessThisFrame();
  // A negative id means the mouse. The hit test is made anew, not read from the pointer's stored
  // result.
  if (pointerId < 0) {
    if (!Input::mousePresent()) return false;
    return Raycast(Input::mousePosition()).isValid();
  }
  for (const Touch& t : Input::touches())
    if (t.fingerId == pointerId) return Raycast(t.position).isValid();
  return false;
}

void EventSystem::Process() {
  // Marked before the work starts, so later questions in this frame reuse the result.
  processedFrame_ = Time::frameCount();
  processing_ = true;
  struct Done {
    bool& flag;
    // Clears the flag on every way out of Process.
    ~Done() { flag = false; }
  } done{processing_};
  // Hit tests need this frame's scale and rectangles.
  Canvas::ForceUpdateCanvases();
  if (Input::touchCount() > 0) {
    std::vector<int> seen;
    for (const Touch& t : Input::touches()) {
      PointerEventData& d = pointers_[t.fingerId];
      d.pointerId = t.fingerId;
      bool pressed = t.phase == TouchPhase::Began;
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(d, t.position, pressed, released);
      seen.push_back(t.fingerId);
    }
    // Fingers that vanished without an end.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
      // Only finger entries are dropped; the mouse entry, -1, is kept.
      if (it->first >= 0 && std::find(seen.begin(), seen.end(), it->first) == seen.end())
        it = pointers_.erase(it);
      else
        ++it;
    }
  } else if (Input::mousePresent()) {
    PointerEventData& d = pointers_[-1];
    d.pointerId = -1;
    ProcessPointer(d, Input::mousePosition(), Input::GetMouseButtonDown(0),
                   Input::GetMouseButtonUp(0));
    // An axis value of 0.3 gives 3 steps, and with a wheelStep of 1 a scroll delta of 3.
    float steps = Input::GetAxis("Mouse ScrollWheel") * 10.0f;
    if (steps != 0) {
      d.scrollDelta = Vector2(0, steps * wheelStep);
      ExecuteHierarchy(d.pointerCurrentRaycast.node.get(), PointerHandler::Scroll, d);
      // Cleared so that later events of this pointer carry no old scroll.
      d.scrollDelta = Vector2(0, 0);
    }
  }
}

void EventSystem::ProcessPointer(PointerEventData& d, Vector2 position, bool pressed,
                                 bool released) {
  // A press has no movement yet; the stored position may be a new entry's initial value, which
  // would look like a jump.
  d.delta = pressed ? Vector2(0, 0) : position - d.position;
  d.position = position;
  d.pointerCurrentRaycast = Raycast(position);
  bool touch = d.pointerId >= 0;
  // A lifted finger skips this hover update and leaves everything further down, after its release
  // and click are sent.
  if (!touch || !released) HandleEnterExit(d, d.pointerCurrentRaycast.node.get());
  ProcessPress(d, pressed, released);
  if (!released) ProcessDrag(d);
  if (touch && released) {
    HandleEnterExit(d, nullptr);
    // `d` lives in this map, so it must not be used after the erase.
    pointers_.erase(d.pointerId);
  }
}

void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released) {
  Node* over = d.pointerCurrentRaycast.node.get();
  if (pressed) {
    d.eligibleForClick = true;
    d.delta = Vector2(0, 0);
    d.dragging = false;
    d.pressed = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Pressing outside the selected object's reach clears the selection.
    if (GetEventHandler(over, PointerHandler::Select) != selected_.get())
      SetSelectedGameObject(nullptr);
    // Runs after the selection is cleared, so a selection made by a handler stands.
    Node* press = ExecuteHierarchy(over, PointerHandler::PointerDown, d);
    // A node that handles clicks but not PointerDown still becomes the press target.
    if (!press) press = GetEventHandler(over, PointerHandler::PointerClick);
    float now = Time::realtimeSinceStartup();
    if (press && press == d.pointerPress.get() && now - d.clickTime < 0.3f)
      ++d.clickCount;
    else
      d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = Ptr<Node>(press);
    d.rawPointerPress = Ptr<Node>(over);
    // Looked up apart from the press target: pressing a button in a scrolling list can give the
    // button as one and the list as the other.
    d.pointerDrag = Ptr<Node>(GetEventHandler(over, PointerHandler::Drag));
    if (d.pointerDrag) Execute(d.pointerDrag.get(), PointerHandler::InitializePotentialDrag, d);
  }
  // Not an else, so a press and release within one frame still make a click.
  if (released) {
    Execute(d.pointerPress.get(), PointerHandler::PointerUp, d);
    // Compares handlers, not the graphics hit: pressing a button's label and releasing on its
    // background is a click, but releasing on another button is not.
    Node* upHandler = GetEventHandler(over, PointerHandler::PointerClick);
    if (d.pointerPress && d.pointerPress.get() == upHandler && d.eligibleForClick)
      Execute(d.pointerPress.get(), PointerHandler::PointerClick, d);
    if (d.pointerDrag && d.dragging) Execute(d.pointerDrag.get(), PointerHandler::EndDrag, d);
    d.eligibleForClick = false;
    d.pressed = false;
    d.dragging = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.pointerDrag.reset();
  }
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  if (!d.pressed || !d.pointerDrag) return;
  if (!d.dragging) {
    // With a threshold of 10, a move of (6, 7), about 9.2 pixels, still waits, while (6, 8),
    // exactly 10, starts the drag.
    if (glm::length(d.position - d.pressPosition) < static_cast<float>(pixelDragThreshold)) return;
    Execute(d.pointerDrag.get(), PointerHandler::BeginDrag, d);
    d.dragging = true;
  }
  if (!d.IsPointerMoving()) return;
  // A drag that starts on a button inside a list is the list's: the button gets no click.
  if (d.pointerPress != d.pointerDrag) {
    // PointerUp is sent now because clearing pointerPress keeps the later release from sending it.
    Execute(d.pointerPress.get(), PointerHandler::PointerUp, d);
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
  }
  // Checked again, since the handlers above may have destroyed the drag target.
  if (d.pointerDrag) Execute(d.pointerDrag.get(), PointerHandler::Drag, d);
}

// Only nodes in one chain but not the other get events. Moving from a label in button A to button
// B of the same panel sends exit to the label and A and enter to B, and nothing to the panel.
void EventSystem::HandleEnterExit(PointerEventData& d, Node* newEnter) {
  Node* old = d.pointerEnter.get();
  if (old == newEnter) return;
  std::vector<Node*> oldChain = Chain(old), newChain = Chain(newEnter);
  std::vector<Ptr<Node>> exits, enters;
  for (Node* n : oldChain)
    if (std::find(newChain.begin(), newChain.end(), n) == newChain.end()) exits.emplace_back(n);
  for (Node* n : newChain)
    if (std::find(oldChain.begin(), oldChain.end(), n) == oldChain.end()) enters.emplace_back(n);
  // Stored before the events go out, so handlers see the new node in the data.
  d.pointerEnter = Ptr<Node>(newEnter);
  for (auto& n : exits)
    if (n) Execute(n.get(), PointerHandler::PointerExit, d);
  for (auto& n : enters)
    if (n) Execute(n.get(), PointerHandler::PointerEnter, d);
}

}  // namespace engine
