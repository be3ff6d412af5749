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
  texture_ = nullptr;
  clip_.reset();
  drawCalls_ = 0;
}

void QuadBatch::DrawQuad(const std::array<Vector2, 4>& c, const std::array<Vector2, 4>& uv,
                         const Color& color, Texture* texture) {
  if (!drawing_) return;
  if (!vertices_.empty() && texture != texture_) Flush();
  texture_ = texture;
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

void QuadBatch::SetClipRect(const std::optional<RectInt>& clip) {
  if (clip == clip_) return;
  Flush();
  clip_ = clip;
}

void QuadBatch::Flush() {
  if (!drawing_ || vertices_.empty()) return;
  Shader* sh = material_->shader().get();
  unsigned fbo = target_->DrawFramebuffer();
  if (!sh || !sh->Program() || !fbo) {
    vertices_.clear();
    return;
  }
  size_t quads = vertices_.size() / 4;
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
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
  }
  glBindVertexArray(vao_);
  if (quads > iboQuads_) {
    std::vector<uint32_t> idx;
    idx.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q)
      idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4 + 2, q * 4 + 3, q * 4});
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, idx.size() * 4, idx.data(), GL_STATIC_DRAW);
    iboQuads_ = quads;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices_.size() * sizeof(Vertex), vertices_.data(),
               GL_STREAM_DRAW);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, target_->width(), target_->height());
  if (clip_) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(clip_->x, clip_->y, std::max(clip_->width, 0), std::max(clip_->height, 0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(sh->Program());
  Matrix4 proj = glm::ortho(0.0f, static_cast<float>(target_->width()), 0.0f,
                            static_cast<float>(target_->height()), -1.0f, 1.0f);
  int loc = sh->UniformLocation("u_Projection");
  if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(proj));
  glActiveTexture(GL_TEXTURE0);
  unsigned tex = texture_ ? texture_->GetNativeTexture() : 0;
  if (!tex && Renderer::Instance())
    tex = Renderer::Instance()->BuiltinTexture("white")->GetNativeTexture();
  glBindTexture(GL_TEXTURE_2D, tex);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  target_->MarkRendered();
  ++drawCalls_;
  vertices_.clear();
}

void QuadBatch::End() {
  Flush();
  drawing_ = false;
}

}  // namespace engine
