#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/widgets/GraphicWalker.h"
#include "engine/widgets/UIDrawList.h"

namespace engine {

class Graphic;

// Turns the shown widgets into the frame's draw list: each graphic adds quads in its local
// space; the builder moves them to screen pixels, drops quads outside the clip rectangle and
// merges neighbours with the same texture and clip into batches.
class UIMeshBuilder {
 public:
  explicit UIMeshBuilder(UIDrawList& out) : out_(out) {}

  // Every shown root canvas (layout is expected to be up to date).
  void BuildAll(bool behindScene = false);
  void Build(const std::vector<GraphicEntry>& entries);

  // --- for Graphic::PopulateMesh, in the current graphic's local space
  // Corners bottom-left, top-left, top-right, bottom-right; uv as (u0, v0, u1, v1).
  void AddQuad(const Vector2 corners[4], const Vector4& uv, const Vector4& color,
               UITextureKind kind, const void* texture);
  void AddRect(const UIRect& rect, const Vector4& uv, const Vector4& color, UITextureKind kind,
               const void* texture);
  void AddSolidRect(const UIRect& rect, const Vector4& color);
  // Screen pixels per local unit along x (text is rasterised at this scale).
  float pixelScale() const { return pixelScale_; }
  // The local offset that puts `local` on a whole screen pixel (no rotation assumed).
  Vector2 SnapOffset(Vector2 local) const;

 private:
  bool Visible(Graphic& g) const;
  UIDrawList& out_;
  Matrix4 m_{1.0f};
  bool clipped_ = false;
  UIRect clip_;
  float pixelScale_ = 1;
};

}  // namespace engine
