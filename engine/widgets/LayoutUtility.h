#pragma once

namespace engine {

class RectTransform;

// The sizes layout reads from the sources on a node (axis 0 horizontal, 1 vertical).
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);
  static bool IgnoresLayout(const RectTransform& rect);
};

}  // namespace engine
