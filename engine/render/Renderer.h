#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace engine {

class Camera;
class Material;
class RenderTarget;
class Scene;
class Shader;
class Texture;

// Draws cameras with OpenGL ES 3.0. One exists while a graphics context does (Window makes
// both); it owns the screen picture the window shows: a multisampled target the size of
// the window. Each frame: every enabled camera of the scene in increasing depth, then the
// overlays (the UI), then the window copies the screen.
class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    size_t triangles = 0;
  };
  using Overlay = std::function<void(RenderTarget& screen)>;

  // Needs a current GL ES 3 context. `screenSamples` is the screen's MSAA sample count.
  explicit Renderer(int screenSamples = 4);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  static Renderer* Instance() { return instance_; }

  // The scene's frame: every camera, then the overlays. Use as the scene's render hook.
  void RenderFrame(Scene& scene);
  // One camera into its target or the screen, with its post effect.
  void RenderCamera(Camera& camera);

  RenderTarget& screen() { return *screen_; }
  // Follows the window (and engine::Input's screen size).
  void SetScreenSize(int width, int height);

  // Drawn over the screen after the cameras, in the order added; returns an id.
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);
  // Drawn on the cleared screen before the cameras (a picture behind the scene, seen where
  // a camera clears only its depth); returns an id.
  int AddUnderlay(Overlay underlay);
  void RemoveUnderlay(int id);
  // Clears `target` to `color` and draws the underlays into it: what a camera that clears
  // only its depth is seen over (for pictures taken apart from the frame).
  void DrawBackdrop(RenderTarget& target, const Color& color);

  // Copies the screen into the window's own framebuffer of that size.
  void Present(int drawableWidth, int drawableHeight);

  // Draws `source` over the whole of `dest` (null: the screen) through `material` (null: a
  // plain copy); the material gets the source as "_MainTex".
  void Blit(Texture* source, RenderTarget* dest, Material* material = nullptr);

  // A 1x1 texture: "white", "black", "clear" or "grey" (white for anything else).
  Texture* BuiltinTexture(std::string_view name);

  const Stats& lastFrameStats() const { return lastStats_; }
  const Stats& stats() const { return stats_; }

 private:
  struct DrawItem;
  struct TextureOverride {
    std::string_view property;
    unsigned glTexture;
  };
  void BindMaterial(const Material& material, Shader& shader,
                    const std::vector<TextureOverride>& overrides = {});
  void ApplyState(const struct RenderState& state, bool mirrored);
  void DrawFullscreen(const Material& material, const std::vector<TextureOverride>& overrides);
  RenderTarget* PooledTarget(int width, int height, int samples);

  std::unique_ptr<RenderTarget> screen_;
  std::vector<std::unique_ptr<RenderTarget>> pool_;
  std::vector<std::pair<std::string_view, std::unique_ptr<Texture>>> builtins_;
  std::vector<std::pair<int, Overlay>> overlays_;
  std::vector<std::pair<int, Overlay>> underlays_;
  std::shared_ptr<Material> blitMaterial_;
  std::shared_ptr<Material> presentMaterial_;
  unsigned emptyVao_ = 0;
  int nextOverlayId_ = 1;
  Stats stats_;
  Stats lastStats_;
  static inline Renderer* instance_ = nullptr;
};

}  // namespace engine
