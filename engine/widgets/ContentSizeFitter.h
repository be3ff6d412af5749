#pragma once

#include "engine/core/Component.h"
#include "engine/widgets/LayoutController.h"

namespace engine {

// Sizes its own rectangle to the minimum or preferred size of its content (a list's content
// grows with its rows).
class ContentSizeFitter : public Component, public LayoutController {
  ENGINE_COMPONENT(ContentSizeFitter)
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  bool controlsSelf() const override { return true; }

  void Fields(FieldVisitor& v) override;

 private:
  void Fit(int axis);
};

}  // namespace engine
