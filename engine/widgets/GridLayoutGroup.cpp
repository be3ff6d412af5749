/*
 * Lays children out in equal cells, by rows or by columns, from a chosen corner. The two Calculate
 * methods turn a column or row count into the group's wanted width and height. SetCellsAlongAxis
 * then only sizes the children for axis 0, and positions them on both axes in the other call,
 * because the cell counts can depend on both the width and the height of the rectangle.
 */
#include "engine/widgets/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

void GridLayoutGroup::Fields(FieldVisitor& v) {
  LayoutGroup::Fields(v);
  v("startCorner", startCorner);
  v("startAxis", startAxis);
  v("cellSize", cellSize);
  v("spacing", spacing);
  v("constraint", constraint);
  v("constraintCount", constraintCount);
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren().size());
  int minColumns = 0, preferredColumns = 0;
  // A constraint count of zero or less acts as 1, which also keeps the divisions valid.
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = k;
  } else if (constraint == Constraint::FixedRowCount) {
    // Rounds up, with a small allowance for float error: 7 children in 3 rows need 3 columns, 6
    // need 2.
    minColumns = preferredColumns = static_cast<int>(std::ceil(count / float(k) - 0.001f));
  } else {
    minColumns = 1;
    // Prefers a roughly square grid: 10 children ask for 4 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(float(count))));
  }
  // One spacing is taken off because n cells have n - 1 gaps: 3 columns of 100 with spacing 10
  // need 320 plus padding.
  SetLayoutInputForAxis(
      padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
      padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren().size());
  int k = std::max(1, constraintCount);
  int minRows = 0;
  if (constraint == Constraint::FixedColumnCount) {
    minRows = static_cast<int>(std::ceil(count / float(k) - 0.001f));
  } else if (constraint == Constraint::FixedRowCount) {
    minRows = k;
  } else {
    // Reads the current width, so the width must be settled before this pass. Adding one spacing
    // offsets the gap the last cell lacks: 320 wide without padding, cells of 100 and spacing 10
    // give 330 / 110 = 3 columns, so 7 children need 3 rows.
    float width = rectTransform()->rect().width;
    int cellCountX = std::max(
        1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    minRows = static_cast<int>(std::ceil(count / float(cellCountX)));
  }
  float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  int count = static_cast<int>(children.size());
  if (axis == 0) {
    for (RectTransform* child : children) {
      child->SetAnchorMin(Vector2(0, 1));
      child->SetAnchorMax(Vector2(0, 1));
      child->SetSizeDelta(cellSize);
    }
    return;
  }
  UIRect r = rectTransform()->rect();
  int cellCountX = 1, cellCountY = 1;
  int k = std::max(1, constraintCount);
  if (constraint == Constraint::FixedColumnCount) {
    cellCountX = k;
    if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
  } else if (constraint == Constraint::FixedRowCount) {
    cellCountY = k;
    if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
  } else {
    // A step of zero or less would break the division; INT_MAX stands for no limit and is clamped
    // to the child count below.
    cellCountX = cellSize.x + spacing.x <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (r.width - padding.horizontal() + spacing.x + 0.001f) /
                                       (cellSize.x + spacing.x))));
    cellCountY = cellSize.y + spacing.y <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (r.height - padding.vertical() + spacing.y + 0.001f) /
                                       (cellSize.y + spacing.y))));
  }
  // The remainder picks horizontal mirroring and the quotient vertical: value 3 mirrors both.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis == StartAxis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Counts only the cells in use, so alignment works on the occupied block: room for 5 columns
    // but 3 children gives 3.
    actualX = std::clamp(cellCountX, 1, std::max(1, count));
    actualY = std::clamp(cellCountY, 1,
                         std::max(1, static_cast<int>(std::ceil(count / float(cellsPerMainAxis)))));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, std::max(1, count));
    actualX = std::clamp(cellCountX, 1,
                         std::max(1, static_cast<int>(std::ceil(count / float(cellsPerMainAxis)))));
  }
  Vector2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                   actualY * cellSize.y + (actualY - 1) * spacing.y);
  Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
  for (int i = 0; i < count; ++i) {
    int posX, posY;
    if (startAxis == StartAxis::Horizontal) {
      posX = i % cellsPerMainAxis;
      posY = i / cellsPerMainAxis;
    } else {
      posX = i / cellsPerMainAxis;
      posY = i % cellsPerMainAxis;
    }
    // Mirrors within the occupied block: with 3 columns, column 0 becomes 2.
    if (cornerX == 1) posX = actualX - 1 - posX;
    if (cornerY == 1) posY = actualY - 1 - posY;
    SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * posX, cellSize.x);
    SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * posY, cellSize.y);
  }
}

}  // namespace engine
