/*
 * Provides the state and helpers for groups that measure children first and place them afterwards.
 * A derived class fills the child list and the totals in its calculate steps, and its set steps
 * read both. The size getters return the stored totals, so a parent group that asks sees the
 * result of the last calculation.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/widgets/LayoutController.h"
#include "engine/widgets/LayoutSource.h"
#include "engine/widgets/RectOffset.h"
#include "engine/widgets/TextAnchor.h"

namespace engine {

class RectTransform;

// Places the shown children of its node (those with a rectangle that do not ignore layout)
// and reports the size they need.
class LayoutGroup : public Component, public LayoutSource, public LayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Fills the child list; an override must call this before using rectChildren().
  void CalculateLayoutInputHorizontal() override;
  float minWidth() const override { return totalMin_[0]; }
  float preferredWidth() const override { return totalPreferred_[0]; }
  float flexibleWidth() const override { return totalFlexible_[0]; }
  float minHeight() const override { return totalMin_[1]; }
  float preferredHeight() const override { return totalPreferred_[1]; }
  float flexibleHeight() const override { return totalFlexible_[1]; }

  void Fields(FieldVisitor& v) override;

 protected:
  RectTransform* rectTransform() const;
  const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
  void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float GetAlignmentOnAxis(int axis) const;
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  // Index 0 is width and index 1 is height; SetLayoutInputForAxis writes one axis at a time.
  float totalMin_[2] = {0, 0};
  float totalPreferred_[2] = {0, 0};
  float totalFlexible_[2] = {0, 0};

 private:
  // Not owned: the pointers refer to components of the child nodes.
  std::vector<RectTransform*> rectChildren_;
};

}  // namespace engine
