#pragma once

namespace engine {

struct PointerEventData;

// Receives pointer events from the event system. A component lists the events it handles in
// HandledEvents(); an event goes to every enabled handler of it on the node it is sent to.
// Press, click, drag and scroll are sent to the nearest node, from the hit one upwards, that
// handles them.
class PointerHandler {
 public:
  enum Event : unsigned {
    PointerEnter = 1u << 0,
    PointerExit = 1u << 1,
    PointerDown = 1u << 2,
    PointerUp = 1u << 3,
    PointerClick = 1u << 4,
    InitializePotentialDrag = 1u << 5,
    BeginDrag = 1u << 6,
    Drag = 1u << 7,
    EndDrag = 1u << 8,
    Scroll = 1u << 9,
    Select = 1u << 10,
    Deselect = 1u << 11,
  };

  virtual ~PointerHandler() = default;
  virtual unsigned HandledEvents() const = 0;

  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnInitializePotentialDrag(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
  virtual void OnSelect(PointerEventData&) {}
  virtual void OnDeselect(PointerEventData&) {}
};

}  // namespace engine
