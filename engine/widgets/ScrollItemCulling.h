#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {

class ScrollRect;

// Beside a ScrollRect whose content holds many items: each frame, the part named `partName`
// of every item that lies wholly outside the viewport (with `margin` units to spare) is
// hidden, and shown again when the item comes near. The items themselves keep their own
// active flags and their places in the layout, so a long list costs per frame only for what
// is on screen (a hidden part is not laid out, drawn or updated).
class ScrollItemCulling : public Component {
  ENGINE_COMPONENT(ScrollItemCulling)
 public:
  std::string partName = "Body";
  float margin = 100;

  // Hides and shows the parts for the current scroll position (each frame in LateUpdate).
  void Cull();
  // Parts shown after the last Cull.
  int shownParts() const { return shown_; }

  void Fields(FieldVisitor& v) override;

 protected:
  void LateUpdate() override { Cull(); }

 private:
  int shown_ = 0;
  int laidOutItems_ = -1;  // shown items at the last layout this component asked for
};

}  // namespace engine
