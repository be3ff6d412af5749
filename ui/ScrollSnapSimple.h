#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/PointerHandler.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollRect.h"
#include "ui/ScrollButtons.h"

namespace scooter {

// A horizontal scroll view of screen-wide pages that snaps to whole pages; dragging a finger
// to the screen's edge turns the page.
class ScrollSnapSimple : public engine::Component, public engine::PointerHandler {
  ENGINE_COMPONENT(ScrollSnapSimple)
 public:
  float step = 450;  // the page width, measured at start
  float speed = 5;
  engine::Ptr<ScrollButtons> scrollBtns;
  bool movementNeeded = false;
  int curPos = 0;
  float targetPosition = 0;
  engine::EventListOf<int> actionOnSnap;
  engine::Ptr<engine::RectTransform> contentRectTransform;
  engine::Ptr<engine::ScrollRect> scrollRect;
  float timer = 0.2f;
  engine::Vector2 screenSize{0, 0};
  engine::Vector3 mouseDownPos{0, 0, 0};
  bool checkSwipe = false;
  int pp = 50;  // the edge zone, in pixels

  void SetSnapPos(engine::Node* tr);
  void MoveToPrev();
  void MoveToNext();
  void CalculateTergetPosition();
  void PerformMovementToATargetPosition();

  unsigned HandledEvents() const override { return BeginDrag | Drag | EndDrag | Scroll; }
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnScroll(engine::PointerEventData& data) override;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Awake() override;
  // Measures the page again: when the view is created, the canvas may not have scaled it yet.
  void Start() override { step = MeasureStep(); }
  void Update() override;

 private:
  float MeasureStep() const;
  void CheckEdges(const engine::Vector2& pointer);
};

}  // namespace scooter
