#pragma once

namespace engine {

// A component that sets rectangles during layout: its own (a size fitter, which runs first on
// its node) or its children's (a layout group).
class LayoutController {
 public:
  virtual ~LayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  virtual bool controlsSelf() const { return false; }
};

}  // namespace engine
