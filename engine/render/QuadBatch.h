#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/RectInt.h"

namespace engine {

class Material;
class RenderTarget;
class Texture;

// Draws 2D quads in pixels (origin bottom-left) with the "UI/Default" shader: textured or
// plain, tinted, alpha blended, in the order given. Quads that share a texture and clip
// rectangle go to the GPU together. For the widget toolkit, typically from a Renderer overlay:
//   batch.Begin(&screen); batch.DrawRect({10, 10, 200, 50}, Color::White(), icon); batch.End();
class QuadBatch {
 public:
  QuadBatch();
  ~QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;

  // Starts drawing into `target` (null: the screen); pixel coordinates span the whole target.
  void Begin(RenderTarget* target = nullptr);
  // Corners in order bottom-left, top-left, top-right, bottom-right, with their UVs.
  // A null texture draws the plain colour. Alpha8 textures tint their mask with the colour.
  void DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs,
                const Color& color, Texture* texture = nullptr);
  void DrawRect(const Rect& rect, const Color& color, Texture* texture = nullptr,
                const Rect& uv = {0, 0, 1, 1});
  // Later quads are cut to `clip` (pixels); none draws everywhere.
  void SetClipRect(const std::optional<RectInt>& clip);
  // Sends what is queued (textures given since Begin must live until then); End sends the
  // rest and finishes.
  void Flush();
  void End();

  int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  RenderTarget* target_ = nullptr;
  bool drawing_ = false;
  // Consecutive quads with one texture and one clip rectangle.
  struct Run {
    size_t firstQuad = 0, quads = 0;
    Texture* texture = nullptr;
    std::optional<RectInt> clip;
    unsigned name = 0;  // the GL texture, found when the runs are sent
  };
  std::vector<Vertex> vertices_;
  std::vector<Run> runs_;
  std::optional<RectInt> clip_;
  std::shared_ptr<Material> material_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  size_t iboQuads_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine
