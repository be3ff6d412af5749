/*
 * Stores sizes as plain fields and returns them unchanged through the LayoutSource getters.
 * Nothing is computed in a layout pass, so a changed field is seen the next time its getter is
 * called.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/widgets/LayoutSource.h"

namespace engine {

// Overrides the sizes a node offers its layout group, or takes it out of the layout.
class LayoutElement : public Component, public LayoutSource {
  ENGINE_COMPONENT(LayoutElement)
 public:
  bool ignoreLayout = false;
  // The suffix is needed because a class cannot have a data member and a method of the same name.
  float minWidthValue = -1;
  float minHeightValue = -1;
  float preferredWidthValue = -1;
  float preferredHeightValue = -1;
  float flexibleWidthValue = -1;
  float flexibleHeightValue = -1;
  int priority = 1;

  float minWidth() const override { return minWidthValue; }
  float preferredWidth() const override { return preferredWidthValue; }
  float flexibleWidth() const override { return flexibleWidthValue; }
  float minHeight() const override { return minHeightValue; }
  float preferredHeight() const override { return preferredHeightValue; }
  float flexibleHeight() const override { return flexibleHeightValue; }
  int layoutPriority() const override { return priority; }

  void Fields(FieldVisitor& v) override;
};

}  // namespace engine
