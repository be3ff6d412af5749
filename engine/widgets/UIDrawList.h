#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/widgets/UIRect.h"

namespace engine {

// A vertex of the 2D pass: screen pixels (origin bottom-left), texture coordinates and an
// 8-bit RGBA colour (red in the lowest byte).
struct UIVertex {
  Vector2 position;
  Vector2 uv;
  uint32_t color;
};

// What a batch samples: a page of the glyph atlas (which also holds the white texel solid
// shapes use) or a picture object (a UIPicture, or a texture of the renderer).
enum class UITextureKind { GlyphAtlas, Picture };

// Consecutive quads with one texture and one clip rectangle; each quad is four vertices
// (bottom-left, top-left, top-right, bottom-right), drawn as triangles 0-1-2 and 0-2-3.
struct UIDrawBatch {
  UITextureKind kind = UITextureKind::GlyphAtlas;
  const void* texture = nullptr;
  bool clipped = false;
  UIRect clip;  // screen pixels; only when clipped
  int firstVertex = 0;
  int vertexCount = 0;
};

// Everything the widget trees draw in one frame, in order, independent of the GPU API.
struct UIDrawList {
  std::vector<UIVertex> vertices;
  std::vector<UIDrawBatch> batches;
  void Clear() {
    vertices.clear();
    batches.clear();
  }
  int quadCount() const { return static_cast<int>(vertices.size() / 4); }
};

uint32_t PackColor(const Vector4& c);
Vector4 UnpackColor(uint32_t c);

}  // namespace engine
