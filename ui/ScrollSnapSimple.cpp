/*
 * Drag ends, edge turns and SetSnapPos set targetPosition and movementNeeded, and Update then
 * eases the content there frame by frame. A press arms checkSwipe and the first edge turn clears
 * it, so one press turns at most one page. The turn also disables the ScrollRect until the drag
 * ends, which keeps further drag events from turning again. Positions and page numbers are
 * converted by step, which must follow the screen width and the view's scale.
 */
#include "ui/ScrollSnapSimple.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/WrapAroundList.h"

namespace scooter {

using engine::Input;

void ScrollSnapSimple::Fields(engine::FieldVisitor& v) {
  v("speed", speed);
  v("scrollBtns", scrollBtns);
  v("actionOnSnap", actionOnSnap);
  v("timer", timer);
}

float ScrollSnapSimple::MeasureStep() const {
  // Converts pixels to the view's own units: 540 pixels at scale 0.5 make a page 1080 wide. A
  // scale of zero or less keeps the previous step and avoids the division.
  float scale = node()->lossyScale().x;
  return scale > 0 ? Input::screenWidth() / scale : step;
}

void ScrollSnapSimple::Awake() {
  scrollRect = GetComponent<engine::ScrollRect>();
  if (scrollRect) contentRectTransform = scrollRect->content;
  if (auto* wrap = GetComponent<engine::WrapAroundList>()) wrap->Init();
  step = MeasureStep();
  screenSize = engine::Vector2(Input::screenWidth(), Input::screenHeight());
}

void ScrollSnapSimple::Update() {
  if (movementNeeded) PerformMovementToATargetPosition();
  engine::Vector2 size(Input::screenWidth(), Input::screenHeight());
  if (size != screenSize) {
    step = MeasureStep();
    screenSize = size;
    if (auto* wrap = GetComponent<engine::WrapAroundList>()) wrap->OnScreenResize();
  }
  engine::Vector2 p;
  if (Input::PrimaryPointerDown(&p)) {
    mouseDownPos = engine::Vector3(p, 0);
    checkSwipe = true;
    pp = 100;
  }
}

void ScrollSnapSimple::OnBeginDrag(engine::PointerEventData&) {
  // Edge turns add or subtract one step from this value, so they count from where the content
  // stood when the drag began.
  if (contentRectTransform) targetPosition = contentRectTransform->anchoredPosition().x;
}

void ScrollSnapSimple::CheckEdges(const engine::Vector2& pointer) {
  if (!checkSwipe || !scrollRect || !scrollRect->enabled()) return;
  // With a 540-pixel screen and pp at 100, x below 100 goes to MoveToPrev and x above 440 to
  // MoveToNext.
  if (pointer.x < pp) {
    checkSwipe = false;
    MoveToPrev();
  } else if (pointer.x > Input::screenWidth() - pp) {
    checkSwipe = false;
    MoveToNext();
  }
}

void ScrollSnapSimple::OnDrag(engine::PointerEventData& data) { CheckEdges(data.position); }

void ScrollSnapSimple::OnEndDrag(engine::PointerEventData& data) {
  // The nearest page is set first, so that an edge turn on release moves one step from it.
  // Enabling must come last: CheckEdges ignores a disabled view, and a turn made there disables it
  // again.
  CalculateTergetPosition();
  CheckEdges(data.position);
  if (scrollRect) scrollRect->SetEnabled(true);
}

// Stops a running snap, which would otherwise pull against the scrolling.
void ScrollSnapSimple::OnScroll(engine::PointerEventData&) { movementNeeded = false; }

void ScrollSnapSimple::MoveToPrev() {
  targetPosition -= step;
  movementNeeded = true;
  if (scrollRect) scrollRect->SetEnabled(false);
}

void ScrollSnapSimple::MoveToNext() {
  targetPosition += step;
  movementNeeded = true;
  if (scrollRect) scrollRect->SetEnabled(false);
}

void ScrollSnapSimple::CalculateTergetPosition() {
  // Without a positive step the division below has no usable result. With a step of 540, content
  // at -700 is at page -1.3 and goes to -540.
  if (!contentRectTransform || step <= 0) return;
  // Halves go to the even page, as banker's rounding does.
  targetPosition = std::nearbyint(contentRectTransform->anchoredPosition().x / step) * step;
  // Undoes the speed gained during an earlier movement.
  speed = 5;
  movementNeeded = true;
}

void ScrollSnapSimple::PerformMovementToATargetPosition() {
  if (!contentRectTransform) return;
  float dt = engine::Time::deltaTime();
  // The share of the remaining distance covered in this frame: 5 × 1/60 is about 0.08. The clamp
  // stops a long frame from overshooting the target.
  float t = std::clamp(speed * dt, 0.0f, 1.0f);
  engine::Vector2 pos = contentRectTransform->anchoredPosition();
  pos = pos + (engine::Vector2(targetPosition, 0) - pos) * t;
  contentRectTransform->SetAnchoredPosition(pos);
  speed += dt;
  // Easing by a share never quite arrives, so 0.05 counts as there. Pages lie at negative x, hence
  // the absolute value: -1080 / 540 reports page 2.
  if (std::fabs(pos.x - targetPosition) < 0.05f) {
    movementNeeded = false;
    actionOnSnap.Invoke(static_cast<int>(std::fabs(std::nearbyint(pos.x / step))));
  }
}

void ScrollSnapSimple::SetSnapPos(engine::Node* tr) {
  if (!tr) return;
  curPos = tr->GetSiblingIndex();
  // A page at x = 1080 inside the content comes into view when the content moves to -1080.
  targetPosition = -tr->localPosition().x;
  movementNeeded = true;
  if (scrollBtns) scrollBtns->ChangePos(tr);
}

}  // namespace scooter
