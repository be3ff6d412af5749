/*
 * Owns the GL framebuffers and textures behind an offscreen picture and allocates them on first
 * use. Create builds a resolve framebuffer around the textures and, with multisampling, a second
 * one to draw into. After drawing, the caller calls MarkRendered; the Resolved... getters and
 * ReadPixels then copy the samples across when that is still due. Release returns the object to
 * its unallocated state, and the stored GL generation tells whether the names still belong to the
 * current context.
 */
#include "engine/render/RenderTarget.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Texture.h"

namespace engine {

// Sizes and sample counts below 1 become 1, and depth bits round up to a supported value: 8 gives
// 16, 20 gives 24. No GL object is made yet.
RenderTarget::RenderTarget(int width, int height, int depthBits, int samples)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      depthBits_(depthBits <= 0    ? 0
                 : depthBits <= 16 ? 16
                                   : 24),
      samples_(std::max(samples, 1)) {
  color_ = std::shared_ptr<Texture>(new Texture(Texture::RenderTargetTag{}, this, width_, height_));
}

// The colour texture is shared and may outlive the target, so its back pointer is cleared and its
// size set to 0.
RenderTarget::~RenderTarget() {
  Release();
  color_->renderTarget_ = nullptr;
  color_->width_ = color_->height_ = 0;
  color_->pixels_.clear();
}

// Before allocation this predicts the count Create would choose.
int RenderTarget::actualSamples() const {
  return created_ ? allocatedSamples_ : std::min(samples_, gl::MaxSamples());
}

void RenderTarget::Resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // An unchanged size returns early and keeps the picture, so this can be called every frame.
  if (width == width_ && height == height_) return;
  Release();
  width_ = width;
  height_ = height;
  color_->width_ = width;
  color_->height_ = height;
  // version_ counts up from 0, so -1 matches none of its values.
  color_->cpuVersion_ = -1;
  ++version_;
}

// Names are deleted only in the context generation that made them; in a newer one the same numbers
// could belong to other objects. GL ignores zeros in these lists. Clearing failed_ lets Create try
// again, for example after a resize.
void RenderTarget::Release() {
  if (gl::ContextAlive() && glGeneration_ == gl::Generation()) {
    GLuint fbos[] = {drawFbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {msaaColor_, depthBuffer_};
    glDeleteRenderbuffers(2, rbs);
    GLuint texs[] = {colorTex_, depthTex_};
    glDeleteTextures(2, texs);
  }
  drawFbo_ = resolveFbo_ = msaaColor_ = depthBuffer_ = colorTex_ = depthTex_ = 0;
  created_ = false;
  failed_ = false;
  needsResolve_ = false;
}

static GLenum DepthFormat(int bits) {
  return bits <= 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
}

bool RenderTarget::Create() {
  // The context was replaced and the old names went with it, so they are forgotten without being
  // deleted.
  if (glGeneration_ != gl::Generation()) {
    drawFbo_ = resolveFbo_ = msaaColor_ = depthBuffer_ = colorTex_ = depthTex_ = 0;
    created_ = failed_ = needsResolve_ = false;
    glGeneration_ = gl::Generation();
  }
  if (created_) return true;
  // A failure is remembered, so a target used every frame neither retries nor logs each time.
  if (failed_ || !gl::ContextAlive()) return false;
  allocatedSamples_ = std::min(samples_, gl::MaxSamples());
  bool msaa = allocatedSamples_ > 1;

  glGenTextures(1, &colorTex_);
  glBindTexture(GL_TEXTURE_2D, colorTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (depthBits_ && depthTexture) {
    glGenTextures(1, &depthTex_);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, DepthFormat(depthBits_), width_, height_, 0, GL_DEPTH_COMPONENT,
                 depthBits_ <= 16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
    // Depth textures read without a comparison mode need nearest filtering; GLES 3 treats them as
    // incomplete with linear.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, 0);

  // The resolve framebuffer holds the textures; without multisampling it is drawn into too.
  glGenFramebuffers(1, &resolveFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
  if (depthTex_)
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
  // A plain renderbuffer serves when depth is wanted but never sampled. With multisampling the
  // depth belongs to the drawing framebuffer made below.
  if (!msaa && depthBits_ && !depthTex_) {
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits_), width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  }
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

  if (msaa) {
    glGenFramebuffers(1, &drawFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    glGenRenderbuffers(1, &msaaColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, allocatedSamples_, GL_SRGB8_ALPHA8, width_,
                                     height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    if (depthBits_) {
      glGenRenderbuffers(1, &depthBuffer_);
      glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
      // Sample count matches the colour buffer, as a complete framebuffer requires, and the format
      // matches depthTex_, as a depth blit requires.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, allocatedSamples_, DepthFormat(depthBits_),
                                       width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  } else {
    // Equal names are the sign that there is nothing to resolve; MarkRendered relies on it.
    drawFbo_ = resolveFbo_;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    Log::Error("Render target " + std::to_string(width_) + "x" + std::to_string(height_) + " (" +
               std::to_string(allocatedSamples_) + " samples) cannot be created");
    // Without multisampling both fields hold one framebuffer, so one is cleared and the name is
    // deleted once.
    if (drawFbo_ == resolveFbo_) drawFbo_ = 0;
    Release();
    // Set after Release, which resets the flag.
    failed_ = true;
    return false;
  }
  created_ = true;
  return true;
}

unsigned RenderTarget::DrawFramebuffer() { return Create() ? drawFbo_ : 0; }

void RenderTarget::MarkRendered() {
  needsResolve_ = drawFbo_ != resolveFbo_;
  ++version_;
}

void RenderTarget::Resolve() {
  // Repeated reads of an unchanged picture cost no further blit.
  if (!needsResolve_ || !created_) return;
  // The caller may be in the middle of drawing elsewhere, so both bindings are put back at the
  // end.
  GLint prevRead = 0, prevDraw = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &prevDraw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  // Source and destination rectangles are equal because a multisample resolve cannot scale.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  if (depthTex_)
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT,
                      GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, prevRead);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, prevDraw);
  needsResolve_ = false;
}

unsigned RenderTarget::ResolvedColorTexture() {
  if (!Create()) return 0;
  Resolve();
  return colorTex_;
}

unsigned RenderTarget::ResolvedDepthTexture() {
  if (!Create()) return 0;
  Resolve();
  return depthTex_;
}

PixelBuffer RenderTarget::ReadPixels() { return ReadPixels({0, 0, width_, height_}); }

// The rectangle is cut to the target: on 40x30, {35, 25, 10, 10} reads 5x5 pixels. The result
// stays empty when nothing overlaps or the target cannot be created.
PixelBuffer RenderTarget::ReadPixels(const RectInt& r) {
  PixelBuffer pb;
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.width, width_), y1 = std::min(r.y + r.height, height_);
  if (x1 <= x0 || y1 <= y0 || !Create()) return pb;
  Resolve();
  pb.width = x1 - x0;
  pb.height = y1 - y0;
  pb.channels = 4;
  pb.data.resize(static_cast<size_t>(pb.width) * pb.height * 4);
  GLint prevRead = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &prevRead);
  // glReadPixels cannot read a multisampled framebuffer, so the read goes to the resolved one.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, pb.width, pb.height, GL_RGBA, GL_UNSIGNED_BYTE, pb.data.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, prevRead);
  return pb;
}

}  // namespace engine
