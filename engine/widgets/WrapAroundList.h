#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {

class RectTransform;
class ScrollRect;

// Makes the scroll view on its node endless: items that scroll more than half the row's length
// away from the viewport's centre move to the other end, so the row wraps around. Init takes
// the content's items as laid out (then stops its layout group and size fitter); tell it when
// the screen size changes so it measures again.
class WrapAroundList : public Component {
  ENGINE_COMPONENT(WrapAroundList)
 public:
  bool initOnStart = true;

  void Init();
  void OnScreenResize();
  bool initialised() const { return initialised_; }

  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override {
    if (initOnStart) Init();
  }
  void LateUpdate() override;

 private:
  void Measure();
  void SetLayoutEnabled(bool enabled);
  Ptr<ScrollRect> scroll_;
  std::vector<Ptr<RectTransform>> items_;
  float step_ = 0;
  int axis_ = 0;
  bool initialised_ = false;
};

}  // namespace engine
