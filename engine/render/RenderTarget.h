#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ptr.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/RectInt.h"

namespace engine {

class Texture;

// An offscreen picture a camera renders into: an sRGB colour buffer, an optional depth
// buffer and optional multisampling. A multisampled target is resolved into its colour
// texture before anything reads or samples it.
class RenderTarget : public Object {
 public:
  // depthBits: 0 (none), 16 or 24. samples: 1 for none; more is clamped to what the GPU allows.
  RenderTarget(int width, int height, int depthBits = 24, int samples = 1);
  ~RenderTarget() override;

  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }
  int samples() const { return samples_; }  // as requested
  int actualSamples() const;                // as allocated
  // A depth texture a post effect can sample; set before the target is first used.
  bool depthTexture = false;

  // Changes the size (the contents are lost).
  void Resize(int width, int height);

  // The resolved colour picture, for drawing it elsewhere or reading it.
  const std::shared_ptr<Texture>& colorTexture() const { return color_; }

  // The pixels (RGBA, rows bottom up) of the whole target or of `rect` (clipped).
  PixelBuffer ReadPixels();
  PixelBuffer ReadPixels(const RectInt& rect);

  // The target that Texture::ReadPixels reads from; null means the screen.
  static RenderTarget* active() { return active_.get(); }
  static void SetActive(RenderTarget* target) { active_ = Ptr<RenderTarget>(target); }
  // The window's picture the cameras without a target draw into (null before a Renderer).
  static RenderTarget* screen() { return screen_.get(); }

  // --- for the renderer
  bool Create();               // allocates the GL objects now; false (logged) on failure
  unsigned DrawFramebuffer();  // binds nothing; creates when needed
  void MarkRendered();         // the multisampled buffer has new pixels
  unsigned ResolvedColorTexture();
  unsigned ResolvedDepthTexture();  // 0 without depthTexture
  int version() const { return version_; }
  static void SetScreen(RenderTarget* target) { screen_ = Ptr<RenderTarget>(target); }

 private:
  void Release();
  void Resolve();

  int width_, height_, depthBits_, samples_;
  int allocatedSamples_ = 0;
  bool created_ = false;
  bool failed_ = false;
  bool needsResolve_ = false;
  int version_ = 0;
  int glGeneration_ = 0;
  unsigned drawFbo_ = 0, resolveFbo_ = 0;
  unsigned msaaColor_ = 0, depthBuffer_ = 0;
  unsigned colorTex_ = 0, depthTex_ = 0;
  std::shared_ptr<Texture> color_;
  static inline Ptr<RenderTarget> active_;
  static inline Ptr<RenderTarget> screen_;
};

}  // namespace engine
