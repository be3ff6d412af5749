/*
 * Queues coloured, optionally textured quads in CPU memory and sends them to the GPU as a few
 * indexed draws. Begin picks the target and empties the queue, DrawQuad appends four vertices and
 * extends or opens a run, and Flush uploads everything and draws run by run, leaving the batch
 * ready for more. End flushes and closes the batch, after which DrawQuad and Flush do nothing
 * until the next Begin. The clip rectangle is shared state that is copied into a run when the run
 * opens.
 */
#include "engine/render/QuadBatch.h"

#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Color32.h"
#include "engine/render/GL.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

QuadBatch::QuadBatch() : material_(Material::Create("UI/Default")) {}

QuadBatch::~QuadBatch() {
  // The three GL names are made together in Flush, so vao_ alone tells whether there is anything
  // to delete.
  if (vao_ && gl::ContextAlive()) {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
  }
}

void QuadBatch::Begin(RenderTarget* target) {
  target_ = target ? target : RenderTarget::screen();
  drawing_ = target_ != nullptr && gl::ContextAlive();
  if (!drawing_) Log::Error("QuadBatch: nothing to draw into (no graphics context)");
  vertices_.clear();
  runs_.clear();
  clip_.reset();
  // The count covers one Begin to End span, adding up over the flushes in between.
  drawCalls_ = 0;
}

void QuadBatch::DrawQuad(const std::array<Vector2, 4>& c, const std::array<Vector2, 4>& uv,
                         const Color& color, Texture* texture) {
  if (!drawing_) return;
  // Only the last run is compared, which keeps the drawing order. Quads plain, plain, icon, plain
  // give three runs starting at quads 0, 2 and 3, although the first and last look alike.
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip_)
    runs_.push_back({vertices_.size() / 4, 0, texture, clip_});
  ++runs_.back().quads;
  Color32 k = Color32::FromColor(color);
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, k.r, k.g, k.b, k.a});
}

void QuadBatch::DrawRect(const Rect& r, const Color& color, Texture* texture, const Rect& uv) {
  DrawQuad({Vector2(r.x, r.y), Vector2(r.x, r.yMax()), Vector2(r.xMax(), r.yMax()),
            Vector2(r.xMax(), r.y)},
           {Vector2(uv.x, uv.y), Vector2(uv.x, uv.yMax()), Vector2(uv.xMax(), uv.yMax()),
            Vector2(uv.xMax(), uv.y)},
           color, texture);
}

void QuadBatch::SetClipRect(const std::optional<RectInt>& clip) { clip_ = clip; }

// The queued quads go up in one buffer and are drawn run by run with as few state changes as
// possible: on a software rasteriser each upload or framebuffer bind costs far more than a draw.
void QuadBatch::Flush() {
  if (!drawing_ || runs_.empty()) return;
  Shader* sh = material_->shader().get();
  // The queue is dropped when nothing can be drawn, so these quads do not turn up in a later
  // flush.
  if (!sh || !sh->Program() || !target_->DrawFramebuffer()) {
    vertices_.clear();
    runs_.clear();
    return;
  }
  // Texture names first: a render target's picture resolves through framebuffer binds of its own.
  glActiveTexture(GL_TEXTURE0);
  Texture* white = Renderer::Instance() ? Renderer::Instance()->BuiltinTexture("white") : nullptr;
  unsigned whiteName = 0;
  for (Run& r : runs_) {
    r.name = r.texture ? r.texture->GetNativeTexture() : 0;
    // Plain quads, and textures that yield no GL name, sample the built-in white texture instead.
    if (!r.name && white) {
      if (!whiteName) whiteName = white->GetNativeTexture();
      r.name = whiteName;
    }
  }
  size_t quads = vertices_.size() / 4;
  // The attribute pointers record the buffer bound at the time of the call, so vbo_ is bound
  // first. Later uploads refill the same buffer name, and the layout stays valid.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(4);
    // GL_TRUE scales the bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
  }
  glBindVertexArray(vao_);
  // The index pattern does not depend on the vertices, so the buffer is rebuilt only when a flush
  // has more quads than any before. Quad 1 gives 4, 5, 6, 6, 7, 4.
  if (quads > iboQuads_) {
    std::vector<uint32_t> idx;
    idx.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 2, q * 4 + 3, q * 4});
    // This binding is stored in the vertex array, which must already be bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
    iboQuads_ = quads;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(),
               GL_STREAM_DRAW);

  glBindFramebuffer(GL_FRAMEBUFFER, target_->DrawFramebuffer());
  glViewport(0, 0, target_->width(), target_->height());
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1 gives
  // 0.5 + 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(sh->Program());
  Matrix4 proj = glm::ortho(0.0f, static_cast<float>(target_->width()), 0.0f,
                            static_cast<float>(target_->height()), -1.0f, 1.0f);
  int loc = sh->UniformLocation("u_Projection");
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(proj));
  glDisable(GL_SCISSOR_TEST);
  std::optional<RectInt> scissor;
  unsigned bound = 0;
  for (size_t i = 0; i < runs_.size(); ++i) {
    const Run& r = runs_[i];
    // The scissor state is touched only when the clip changes; the empty starting value matches
    // the test just disabled. Negative sizes become 0 because glScissor rejects them and would
    // keep the previous box.
    if (r.clip != scissor) {
      if (r.clip && !scissor) glEnable(GL_SCISSOR_TEST);
      if (!r.clip) glDisable(GL_SCISSOR_TEST);
      if (r.clip)
        glScissor(r.clip->x, r.clip->y, std::max(r.clip->width, 0), std::max(r.clip->height, 0));
      scissor = r.clip;
    }
    if (i == 0 || r.name != bound) glBindTexture(GL_TEXTURE_2D, bound = r.name);
    // The last argument is a byte offset: a run starting at quad 2 begins at 2 * 6 * 4 = 48.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.quads * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(r.firstQuad * 6 * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target_->MarkRendered();
  vertices_.clear();
  runs_.clear();
}

void QuadBatch::End() {
  Flush();
  drawing_ = false;
}

}  // namespace engine
