/*
 * Declares a layout group that gives its children one cell size in place of their own. Both layout
 * passes go to SetCellsAlongAxis, with axis 0 for the horizontal pass and 1 for the vertical one.
 */
#pragma once

#include "engine/widgets/LayoutGroup.h"

namespace engine {

// Places children in cells of one size, row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
  ENGINE_COMPONENT(GridLayoutGroup)
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  // The axis number matches the indexes of the totals in LayoutGroup.
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

  void Fields(FieldVisitor& v) override;

 private:
  void SetCellsAlongAxis(int axis);
};

}  // namespace engine
