#pragma once

#include <memory>
#include <unordered_map>

#include "engine/widgets/UIDrawList.h"

namespace engine {

class QuadBatch;
class RenderTarget;
class Renderer;
class Texture;

// The GPU step of the widget pass: lays out the shown canvases, builds their draw list and
// sends it through the renderer's quad batch, uploading the glyph atlas pages and the
// toolkit's own pictures when they change. Attach it to a Renderer to draw after the 3D view.
class WidgetRenderer {
 public:
  WidgetRenderer();
  ~WidgetRenderer();
  WidgetRenderer(const WidgetRenderer&) = delete;
  WidgetRenderer& operator=(const WidgetRenderer&) = delete;

  // Lays out, builds and draws every shown root canvas into `target` (null: the screen).
  void Draw(RenderTarget* target = nullptr);
  void Draw(const UIDrawList& list, RenderTarget* target);
  // The canvases drawn behind the scene, into `target`.
  void DrawBehindScene(RenderTarget* target);

  // Draws the widgets as an overlay of `renderer` until detached or destroyed.
  void Attach(Renderer& renderer);
  void Detach();

  int lastQuadCount() const { return lastQuads_; }
  int lastDrawCalls() const { return lastDrawCalls_; }
  const UIDrawList& lastDrawList() const { return list_; }

 private:
  Texture* TextureFor(const UIDrawBatch& batch);
  struct Upload {
    std::unique_ptr<Texture> texture;
    int version = 0;
  };
  std::unique_ptr<QuadBatch> batch_;
  std::unordered_map<const void*, Upload> uploads_;
  UIDrawList list_;
  UIDrawList behindList_;
  int underlayId_ = 0;
  Renderer* attached_ = nullptr;
  int overlayId_ = 0;
  int lastQuads_ = 0, lastDrawCalls_ = 0;
};

}  // namespace engine
