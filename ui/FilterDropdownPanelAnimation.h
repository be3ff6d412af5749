#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class RectTransform;
class ToggleGroup;
}  // namespace engine

namespace scooter {

// Grows the filter panel upwards while one of its drop-down toggles is on, and shrinks it
// back to the bottom when the last one goes off, over `animationDuration` seconds.
class FilterDropdownPanelAnimation : public engine::Component {
  ENGINE_COMPONENT(FilterDropdownPanelAnimation)
 public:
  static constexpr float TOP_PANEL_HEIGHT = 208;
  static constexpr float NORMAL_HEIGHT = 544;
  // The heights in force: the panel is two taller and its top one lower than the constants.
  static constexpr float kPanelHeight = NORMAL_HEIGHT + 2;
  static constexpr float kExpandedTop = -(TOP_PANEL_HEIGHT + 1);

  engine::Ptr<engine::RectTransform> currentRect;
  float animationDuration = 0.3f;
  engine::Ptr<engine::ToggleGroup> toggleGroup;
  float totalAnimDistance = 0;
  float distanceCovered = 0;
  bool animationNeeded = false;
  int animationDirection = -1;  // +1 expanding, -1 collapsing
  float animationTime = 0;

  void OnToggleValueChange();
  void OnCategoryChanged();
  void Expand();
  void Collapse();
  void ResetMovementValues();
  // One animation step of `dt` seconds (the frame's, from Update).
  void Animate(float dt);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace scooter
