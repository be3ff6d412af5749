/*
 * Turns collected graphics into vertices and batches in screen pixels. Build loads each entry's
 * matrix, clip and scale into members, then calls the graphic's PopulateMesh, which calls back
 * into the Add methods; these read that state, so it has to be set first. Rectangles of either
 * kind end in AddQuad, which culls, redirects atlas pictures and extends or opens a batch. The
 * output list is only appended to, so its owner clears it between frames.
 */
#include "engine/widgets/UIMeshBuilder.h"

#include <cmath>

#include "engine/widgets/GlyphAtlas.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/RectTransform.h"

namespace engine {

uint32_t PackColor(const Vector4& c) {
  // Clamping first keeps a channel from spilling into its neighbour's bits. Rounding is to
  // nearest: 0.5 gives 127.5, stored as 128.
  auto b = [](float v) {
    return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

Vector4 UnpackColor(uint32_t c) {
  return Vector4(c & 255, (c >> 8) & 255, (c >> 16) & 255, c >> 24) / 255.0f;
}

void UIMeshBuilder::BuildAll(bool behindScene) {
  std::vector<GraphicEntry> entries;
  GraphicWalker::Collect(entries, behindScene);
  Build(entries);
}

void UIMeshBuilder::Build(const std::vector<GraphicEntry>& entries) {
  for (const auto& e : entries) {
    m_ = e.world;
    clipped_ = e.clipped;
    clip_ = e.clip;
    // Length of the matrix's x column, which rotation leaves unchanged.
    pixelScale_ = glm::length(Vector3(m_[0]));
    if (clipped_ && (clip_.width <= 0 || clip_.height <= 0)) continue;
    if (clipped_ && !Visible(*e.graphic)) continue;
    e.graphic->PopulateMesh(*this);
  }
}

bool UIMeshBuilder::Visible(Graphic& g) const {
  // Whole widgets outside the clip rectangle (list rows scrolled away) add nothing.
  RectTransform* rt = g.rectTransform();
  if (!rt) return false;
  UIRect r = rt->rect();
  // The box starts inverted, so the first corner replaces both ends. All four corners are taken
  // because two opposite ones do not bound a rotated rectangle.
  Vector2 lo(1e30f), hi(-1e30f);
  for (Vector2 c : {r.min(), r.max(), Vector2(r.x, r.yMax()), Vector2(r.xMax(), r.y)}) {
    Vector2 p(m_ * Vector4(c, 0, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // A caret or a glyph may stand a little outside its rectangle.
  return UIRect::MinMax(lo - Vector2(8), hi + Vector2(8)).Overlaps(clip_);
}

// At scale 2, local 10.3 (with no translation) lands on pixel 20.6, needs 0.4 pixels to reach 21,
// and the result is 0.2 local units. A scale of 0 divides by 1 instead.
Vector2 UIMeshBuilder::SnapOffset(Vector2 local) const {
  Vector2 w(m_ * Vector4(local, 0, 1));
  Vector2 d = glm::round(w) - w;
  float s = pixelScale_ > 0 ? pixelScale_ : 1;
  return d / s;
}

void UIMeshBuilder::AddQuad(const Vector2 corners[4], const Vector4& pictureUV,
                            const Vector4& color, UITextureKind kind, const void* texture) {
  if (color.w <= 0) return;
  Vector4 uv = pictureUV;
  if (kind == UITextureKind::Picture) {
    // The toolkit's own shapes are drawn from the glyph atlas, in one batch with the text.
    if (const auto* slot = GlyphAtlas::Instance().FindPicture(texture)) {
      // Picture coordinates become a fraction of the slot: with a slot from u 0.25 to 0.5, a
      // picture u of 0.5 gives 0.25 + 0.5 * 0.25 = 0.375.
      Vector2 lo(slot->uv.x, slot->uv.y), size(slot->uv.z - slot->uv.x, slot->uv.w - slot->uv.y);
      uv = Vector4(lo + Vector2(uv.x, uv.y) * size, lo + Vector2(uv.z, uv.w) * size);
      kind = UITextureKind::GlyphAtlas;
      texture = slot->page;
    }
  }
  Vector2 p[4];
  Vector2 lo(1e30f), hi(-1e30f);
  for (int i = 0; i < 4; ++i) {
    p[i] = Vector2(m_ * Vector4(corners[i], 0, 1));
    lo = glm::min(lo, p[i]);
    hi = glm::max(hi, p[i]);
  }
  // Tested before a batch is opened, so a culled quad leaves no empty batch behind.
  if (clipped_ && !UIRect::MinMax(lo, hi).Overlaps(clip_)) return;
  uint32_t c = PackColor(color);
  // Only the last batch may grow: adding to an earlier one would change which quad covers which.
  // Colour is not compared, as each vertex carries its own.
  bool sameBatch = !out_.batches.empty();
  if (sameBatch) {
    const UIDrawBatch& b = out_.batches.back();
    sameBatch = b.kind == kind && b.texture == texture && b.clipped == clipped_ &&
                (!clipped_ || b.clip == clip_);
  }
  if (!sameBatch) {
    UIDrawBatch b;
    b.kind = kind;
    b.texture = texture;
    b.clipped = clipped_;
    b.clip = clip_;
    b.firstVertex = static_cast<int>(out_.vertices.size());
    out_.batches.push_back(b);
  }
  const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x, uv.w}, {uv.z, uv.w}, {uv.z, uv.y}};
  for (int i = 0; i < 4; ++i) out_.vertices.push_back({p[i], uvs[i], c});
  out_.batches.back().vertexCount += 4;
}

void UIMeshBuilder::AddRect(const UIRect& r, const Vector4& uv, const Vector4& color,
                            UITextureKind kind, const void* texture) {
  const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
  AddQuad(corners, uv, color, kind, texture);
}

void UIMeshBuilder::AddSolidRect(const UIRect& r, const Vector4& color) {
  auto& atlas = GlyphAtlas::Instance();
  Vector2 w = atlas.whiteUV();
  AddRect(r, Vector4(w, w), color, UITextureKind::GlyphAtlas, atlas.whitePage());
}

}  // namespace engine
