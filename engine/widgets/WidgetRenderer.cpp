/*
 * Draws the widget canvases through a quad batch. The overlay callback updates the canvases,
 * rebuilds the draw list from empty and hands it to the list-taking Draw, which sets clip and
 * texture per batch and sends the quads one by one. TextureFor maps a batch's pointer to a GPU
 * texture and uploads again when the source's version number differs from the one last sent.
 * Canvases marked behindScene take a second path, with a list of their own, through the underlay
 * callback.
 */
#include "engine/widgets/WidgetRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/render/Color.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/GlyphAtlas.h"
#include "engine/widgets/UIMeshBuilder.h"
#include "engine/widgets/UIPicture.h"

namespace engine {

// Defined here because the unique_ptr members need QuadBatch and Texture to be complete types.
WidgetRenderer::WidgetRenderer() = default;

// The callbacks registered by Attach capture `this`, so they have to go before the object does.
WidgetRenderer::~WidgetRenderer() { Detach(); }

void WidgetRenderer::Attach(Renderer& renderer) {
  Detach();
  attached_ = &renderer;
  overlayId_ = renderer.AddOverlay([this](RenderTarget& screen) { Draw(&screen); });
  underlayId_ = renderer.AddUnderlay([this](RenderTarget& screen) { DrawBehindScene(&screen); });
}

void WidgetRenderer::Detach() {
  // Only the pointer value is compared, so a renderer that is gone or no longer the current
  // instance is not dereferenced.
  if (attached_ && Renderer::Instance() == attached_) {
    attached_->RemoveOverlay(overlayId_);
    attached_->RemoveUnderlay(underlayId_);
  }
  attached_ = nullptr;
}

void WidgetRenderer::Draw(RenderTarget* target) {
  Canvas::ForceUpdateCanvases();
  list_.Clear();
  UIMeshBuilder(list_).BuildAll();
  Draw(list_, target);
}

void WidgetRenderer::DrawBehindScene(RenderTarget* target) {
  // Only the canvases behind the scene: the rest are laid out once, for the overlay.
  bool any = false;
  for (Canvas* c : Canvas::RootCanvases())
    if (c->behindScene) {
      c->UpdateCanvas();
      any = true;
    }
  if (!any) return;
  // A separate list keeps lastDrawList() on the overlay's content. The quad and draw call
  // counters, by contrast, hold the figures of whichever Draw ran last.
  behindList_.Clear();
  UIMeshBuilder(behindList_).BuildAll(true);
  if (behindList_.quadCount() > 0) Draw(behindList_, target);
}

Texture* WidgetRenderer::TextureFor(const UIDrawBatch& b) {
  if (b.kind == UITextureKind::GlyphAtlas) {
    auto* page = static_cast<GlyphAtlasPage*>(const_cast<void*>(b.texture));
    if (!page) return nullptr;
    // Keyed by the page's address; a first lookup creates an entry with no texture and version 0.
    Upload& u = uploads_[page];
    if (!u.texture) {
      u.texture = std::make_unique<Texture>(GlyphAtlasPage::kSize, GlyphAtlasPage::kSize,
                                            TextureFormat::Alpha8, false, true);
      u.texture->filterMode = FilterMode::Bilinear;
      u.texture->wrapMode = TextureWrapMode::Clamp;
      u.texture->name = "glyph atlas";
    }
    if (u.version != page->version) {
      PixelBuffer px;
      px.width = px.height = GlyphAtlasPage::kSize;
      px.channels = 1;
      px.data = page->pixels;
      u.texture->SetPixelBuffer(std::move(px));
      u.texture->Apply();
      u.version = page->version;
    }
    return u.texture.get();
  }
  // The batch's pointer has to have been made from an Object*, because a cast from void* cannot
  // adjust the address. dynamic_cast then tells textures from pictures.
  auto* object = static_cast<Object*>(const_cast<void*>(b.texture));
  if (auto* t = dynamic_cast<Texture*>(object)) return t;
  if (auto* pic = dynamic_cast<UIPicture*>(object)) {
    Upload& u = uploads_[pic];
    if (!u.texture) {
      u.texture = std::make_unique<Texture>(pic->width(), pic->height(), TextureFormat::RGBA8,
                                            false, false);
      u.texture->filterMode = FilterMode::Bilinear;
      u.texture->wrapMode = TextureWrapMode::Clamp;
    }
    // A UIPicture starts at version 1 and a new entry at 0, so the first use uploads.
    if (u.version != pic->version()) {
      PixelBuffer px;
      px.width = pic->width();
      px.height = pic->height();
      px.channels = 4;
      // Copies the pixels, leaving the picture's own buffer in place for later edits.
      px.data = pic->pixels();
      u.texture->SetPixelBuffer(std::move(px));
      u.texture->Apply();
      u.version = pic->version();
    }
    return u.texture.get();
  }
  return nullptr;
}

void WidgetRenderer::Draw(const UIDrawList& list, RenderTarget* target) {
  if (!batch_) batch_ = std::make_unique<QuadBatch>();
  batch_->Begin(target);
  for (const auto& b : list.batches) {
    if (b.clipped) {
      // Rounds outward so that partly covered edge pixels stay: x from 10.4 to 20.2 becomes 10 to
      // 21, a width of 11.
      int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
      int x1 = static_cast<int>(std::ceil(b.clip.xMax())),
          y1 = static_cast<int>(std::ceil(b.clip.yMax()));
      batch_->SetClipRect(RectInt{x0, y0, x1 - x0, y1 - y0});
    } else {
      // Lifts the clip a previous batch may have set.
      batch_->SetClipRect(std::nullopt);
    }
    Texture* tex = TextureFor(b);
    for (int v = b.firstVertex; v < b.firstVertex + b.vertexCount; v += 4) {
      const UIVertex* q = &list.vertices[v];
      // The first vertex's colour stands for the whole quad; UIMeshBuilder::AddQuad gives all four
      // the same one.
      Vector4 c = UnpackColor(q[0].color);
      batch_->DrawQuad({q[0].position, q[1].position, q[2].position, q[3].position},
                       {q[0].uv, q[1].uv, q[2].uv, q[3].uv}, Color(c.x, c.y, c.z, c.w), tex);
    }
  }
  batch_->End();
  lastQuads_ = list.quadCount();
  lastDrawCalls_ = batch_->drawCalls();
}

}  // namespace engine
