#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/widgets/UIRect.h"

namespace engine {

class Canvas;
class Graphic;
class Node;

// One shown graphic in drawing order, with its world matrix and the clip rectangle of the
// masks above it (screen pixels).
struct GraphicEntry {
  Graphic* graphic;
  Matrix4 world;
  bool clipped;
  UIRect clip;
};

// Walks the shown root canvases in drawing order: canvases by sorting order, inside a canvas
// parents before children and earlier siblings first (later ones are drawn on top).
// Canvases drawn behind the scene are walked apart from the others (`behindScene`).
class GraphicWalker {
 public:
  static void Collect(std::vector<GraphicEntry>& out, bool behindScene = false);
  static void CollectCanvas(Canvas& canvas, std::vector<GraphicEntry>& out);
};

}  // namespace engine
