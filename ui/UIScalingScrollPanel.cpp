/*
 * Turns a scroll position into a distance for each page and a lit state for each indicator.
 */
#include "ui/UIScalingScrollPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/FieldVisitor.h"

namespace scooter {

void UIScalingScrollPanel::Fields(engine::FieldVisitor& v) {
  v("pages", pages);
  v("pageIndicators", pageIndicators);
}

void UIScalingScrollPanel::ValueChange(engine::Vector2 val) {
  int n = static_cast<int>(pages.size());
  if (n == 0) return;
  // With 5 pages, val.x 0.3 gives 1.2: indicator 1 lights, and pages 1 and 2 get 0.2 and 0.8.
  float at = val.x * float(n - 1);
  int active = static_cast<int>(std::nearbyint(at));
  if (active != lastActivePage) {
    lastActivePage = active;
    for (size_t i = 0; i < pageIndicators.size(); ++i)
      if (pageIndicators[i]) pageIndicators[i]->SetStepActive(static_cast<int>(i) == active);
  }
  for (int i = 0; i < n; ++i)
    if (pages[i]) pages[i]->SetScrollPage(std::clamp(std::fabs(float(i) - at), 0.0f, 1.0f));
}

}  // namespace scooter
