/*
 * Runs the shared horizontal-or-vertical layout code with its vertical flag set, for axis 0
 * (width) and axis 1 (height).
 */
#pragma once

#include "engine/widgets/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Lines its children up top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(VerticalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override {
    // The base step runs before CalcAlongAxis, and the vertical pass does not repeat it.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine
