#pragma once

namespace engine {

class Node;
class RectTransform;

// Runs layout over a widget subtree: sizes wanted, bottom up, then rectangles set, top down;
// widths first, then heights (a wrapped text's height depends on its width). Finally every
// node's local position is written from its rectangle.
class LayoutRebuilder {
 public:
  static void ForceRebuildLayoutImmediate(RectTransform* root);
  static void Rebuild(Node* root);
  // Only the local positions (after rectangles changed without a full layout).
  static void UpdatePositions(Node* root);
};

}  // namespace engine
