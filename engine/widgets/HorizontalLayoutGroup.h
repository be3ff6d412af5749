/*
 * Passes isVertical as false to the shared base routines, so axis 0 adds the children up and axis
 * 1 takes the largest.
 */
#pragma once

#include "engine/widgets/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Lines its children up left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_COMPONENT(HorizontalLayoutGroup)
 public:
  void CalculateLayoutInputHorizontal() override {
    // Refills the child list first, because CalcAlongAxis loops over it.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

}  // namespace engine
