#pragma once

#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/RaycastResult.h"

namespace engine {

class Node;

// Routes the mouse and the fingers to widgets each frame: hit tests from the top-most widget
// down, press, release and click, drag begin / drag / end, the mouse wheel, hover, and the
// currently selected object (set by pressing a selectable, cleared by pressing elsewhere).
class EventSystem : public Component {
  ENGINE_COMPONENT(EventSystem)
 public:
  int pixelDragThreshold = 10;  // screen pixels a press moves before it becomes a drag
  float wheelStep = 1;          // scroll delta of one wheel notch

  // The shown event system (the last one enabled).
  static EventSystem* current() { return current_; }

  Node* currentSelectedGameObject() const;
  void SetSelectedGameObject(Node* node);

  // Whether the pointer (-1 the mouse, else a finger id) is over a widget that receives
  // touches now; false for a finger that is not on the screen.
  bool IsPointerOverGameObject(int pointerId = -1) const;
  // Every widget under a screen point that receives touches, top-most first.
  void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;

  // --- event dispatch (also for components that forward events)
  // The node itself or its nearest ancestor with an enabled handler of `event`.
  static Node* GetEventHandler(Node* node, unsigned event);
  // Sends `event` to every enabled handler on the node; false when there is none.
  static bool Execute(Node* node, unsigned event, PointerEventData& data);
  // Sends to GetEventHandler(node, event) and returns that node.
  static Node* ExecuteHierarchy(Node* node, unsigned event, PointerEventData& data);

  // One pass over the input of this frame. Update runs it; the selection and "over the UI"
  // questions run it first when asked earlier in the frame, so components see this frame's
  // answer whatever their order.
  void Process();

  void Fields(FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override { ProcessThisFrame(); }

 private:
  void ProcessThisFrame() const;
  RaycastResult Raycast(Vector2 p) const;
  void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released);
  void ProcessPress(PointerEventData& data, bool pressed, bool released);
  void ProcessDrag(PointerEventData& data);
  void HandleEnterExit(PointerEventData& data, Node* newEnter);

  std::map<int, PointerEventData> pointers_;
  Ptr<Node> selected_;
  int processedFrame_ = -1;
  bool processing_ = false;
  static inline EventSystem* current_ = nullptr;
};

}  // namespace engine
