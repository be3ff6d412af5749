/*
 * Draws a scene's cameras into render targets and copies the finished screen picture to the
 * window. RenderFrame clears the screen target, then runs underlays, cameras by depth and
 * overlays; Present follows as a separate call. RenderCamera culls and sorts the meshes, gathers
 * the lights and draws each item through ApplyState and BindMaterial, passing through a pooled
 * target when the camera has a post effect. Blit, Present and post effects share DrawFullscreen.
 * GL state carries over between these steps, so each sets what it depends on.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

// One submesh to draw for one camera. The pointers are borrowed and the item lives only within
// RenderCamera.
struct Renderer::DrawItem {
  MeshRenderer* renderer;
  Mesh* mesh;
  Material* material;
  int subMesh;
  float distance;
  Matrix4 model;
};

namespace {

struct Frustum {
  Vector4 planes[6];
  explicit Frustum(const Matrix4& vp) {
    // Rows of the view-projection matrix combine into the six clip planes.
    glm::mat4 t = glm::transpose(vp);
    // A point is inside when -w <= x <= w in clip space, so row 3 plus row 0 gives the left plane
    // and row 3 minus row 0 the right; y and z follow alike. The transpose is needed because glm
    // indexes columns.
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // r is how far the box reaches along the plane normal. With n = (1, 0, 0) and w = 1, a box
  // centred at x = -2.5 with extent 1 gives -2.5 + 1 + 1 = -0.5 and is rejected. The planes need
  // no normalising because only the sign counts. A box near a frustum corner may be kept although
  // it is outside.
  bool Visible(const Bounds& b) const {
    for (const Vector4& p : planes) {
      Vector3 n(p);
      float r = glm::dot(glm::abs(n), b.extents);
      if (glm::dot(n, b.center) + p.w + r < 0.0f) return false;
    }
    return true;
  }
};

struct LightSetup {
  Vector3 keyDir, keyColor, fillDir, fillColor;
};

// Intensity scales the value after conversion to linear, so doubling it doubles the light; alpha
// is dropped.
Vector3 LinearRGB(const Color& c, float intensity) {
  Color l = c.ToLinear();
  return Vector3(l.r, l.g, l.b) * intensity;
}

// Turns the horizontal direction around and halves the vertical part, so light travelling down
// still travels down: (0.6, -0.8, 0) becomes (-0.6, -0.4, 0) before normalising. A near-zero input
// gives straight down.
Vector3 MirrorSide(const Vector3& travel) {
  Vector3 m(-travel.x, travel.y * 0.5f, -travel.z);
  return glm::length(m) > 1e-6f ? glm::normalize(m) : Vector3(0, -1, 0);
}

// Reduces the scene's lights to a key and a fill. The two strongest are used and further ones
// ignored; lights of equal intensity keep their order in Light::All().
LightSetup GatherLights(const Scene* scene) {
  std::vector<Light*> lights;
  for (Light* l : Light::All())
    if (l->node() && l->node()->scene() == scene && l->intensity > 0.0f) lights.push_back(l);
  std::stable_sort(lights.begin(), lights.end(),
                   [](Light* a, Light* b) { return a->intensity > b->intensity; });
  LightSetup s;
  Vector3 keyTravel;
  Color keyColor;
  float keyIntensity;
  if (lights.empty()) {
    keyTravel = glm::normalize(RenderSettings::defaultKeyDirection);
    keyColor = RenderSettings::defaultKeyColor;
    keyIntensity = RenderSettings::defaultKeyIntensity;
  } else {
    keyTravel = lights[0]->node()->forward();
    keyColor = lights[0]->color;
    keyIntensity = lights[0]->intensity;
  }
  // Light travels along forward, while the stored directions point back towards the source.
  s.keyDir = -keyTravel;
  s.keyColor = LinearRGB(keyColor, keyIntensity);
  if (lights.size() >= 2) {
    s.fillDir = -lights[1]->node()->forward();
    s.fillColor = LinearRGB(lights[1]->color, lights[1]->intensity);
  } else {
    s.fillDir = -MirrorSide(keyTravel);
    // The share applies to the key's linear colour, so a key of intensity 1.6 with share 0.35
    // fills like one of 0.56.
    s.fillColor = s.keyColor * RenderSettings::fillShare;
  }
  return s;
}

// A location of -1 means the program has no such active uniform, so shaders may leave out what
// they don't need.
void SetUniform(Shader& sh, const char* name, const Vector3& v) {
  int loc = sh.UniformLocation(name);
  if (loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
}

}  // namespace

Renderer::Renderer(int screenSamples) {
  if (!gl::ContextAlive()) Log::Error("Renderer made without a graphics context");
  screen_ = std::make_unique<RenderTarget>(Input::screenWidth(), Input::screenHeight(), 24,
                                           std::max(screenSamples, 1));
  screen_->name = "Screen";
  RenderTarget::SetScreen(screen_.get());
  auto make = [this](std::string_view name, Color32 c) {
    auto t = std::make_unique<Texture>(1, 1, TextureFormat::RGBA8, false, true);
    t->name = std::string(name);
    t->SetPixel(0, 0, c);
    t->Apply();
    builtins_.emplace_back(name, std::move(t));
  };
  // White must stay first: BuiltinTexture returns the front entry for names it doesn't know.
  make("white", {255, 255, 255, 255});
  make("black", {0, 0, 0, 255});
  make("clear", {0, 0, 0, 0});
  make("grey", {128, 128, 128, 255});
  blitMaterial_ = Material::Create("Hidden/Blit");
  presentMaterial_ = Material::Create("Hidden/Present");
  glGenVertexArrays(1, &emptyVao_);
  instance_ = this;
}

// The global pointers are cleared only if they still refer to this renderer, so a newer one keeps
// its own.
Renderer::~Renderer() {
  if (instance_ == this) instance_ = nullptr;
  if (RenderTarget::screen() == screen_.get()) RenderTarget::SetScreen(nullptr);
  if (emptyVao_ && gl::ContextAlive()) glDeleteVertexArrays(1, &emptyVao_);
}

Texture* Renderer::BuiltinTexture(std::string_view name) {
  for (auto& [n, t] : builtins_)
    if (n == name) return t.get();
  return builtins_.front().second.get();
}

void Renderer::SetScreenSize(int width, int height) {
  // An empty size, such as a minimised window may report, leaves the screen target as it was.
  if (width <= 0 || height <= 0) return;
  screen_->Resize(width, height);
  if (Input::screenWidth() != width || Input::screenHeight() != height)
    Input::SetScreenSize(width, height);
}

int Renderer::AddOverlay(Overlay overlay) {
  // Overlays and underlays draw ids from one counter, so an id names an entry in just one of the
  // two lists.
  overlays_.emplace_back(nextOverlayId_, std::move(overlay));
  return nextOverlayId_++;
}

void Renderer::RemoveOverlay(int id) {
  std::erase_if(overlays_, [id](auto& o) { return o.first == id; });
}

void Renderer::DrawBackdrop(RenderTarget& target, const Color& color) {
  if (unsigned fbo = target.DrawFramebuffer()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, target.width(), target.height());
    // glClear obeys the scissor and the write masks, so leftovers from earlier drawing are reset
    // first.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    Color c = color.ToLinear();
    glClearColor(c.r, c.g, c.b, c.a);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    target.MarkRendered();
  }
  // Iterating over a copy lets a callback add or remove underlays; such changes show from the next
  // pass.
  auto list = underlays_;
  for (auto& [id, fn] : list) fn(target);
}

int Renderer::AddUnderlay(Overlay underlay) {
  underlays_.emplace_back(nextOverlayId_, std::move(underlay));
  return nextOverlayId_++;
}

void Renderer::RemoveUnderlay(int id) {
  std::erase_if(underlays_, [id](auto& o) { return o.first == id; });
}

// Returns a target that matches exactly, or makes one. The pool holds at most four and evicts the
// one created first, even if it was used recently, so the pointer should not be kept across calls
// that may evict it.
RenderTarget* Renderer::PooledTarget(int width, int height, int samples) {
  for (auto& t : pool_)
    if (t->width() == width && t->height() == height && t->samples() == samples) return t.get();
  if (pool_.size() >= 4) pool_.erase(pool_.begin());
  auto t = std::make_unique<RenderTarget>(width, height, 24, samples);
  // Must be set before first use, since Create decides then whether depth goes into a texture.
  t->depthTexture = true;
  t->name = "Post effect source";
  pool_.push_back(std::move(t));
  return pool_.back().get();
}

void Renderer::RenderFrame(Scene& scene) {
  // The finished frame's counts move aside before counting restarts, so lastStats_ holds a whole
  // frame.
  lastStats_ = stats_;
  stats_ = {};
  SetScreenSize(Input::screenWidth(), Input::screenHeight());
  // Whatever no camera covers is black, as on a device.
  if (unsigned fbo = screen_->DrawFramebuffer()) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screen_->MarkRendered();
  }
  if (!underlays_.empty()) {
    auto list = underlays_;
    for (auto& [id, fn] : list) fn(*screen_);
  }
  std::vector<Camera*> cams;
  for (Camera* c : Camera::All())
    if (c->node() && c->node()->scene() == &scene) cams.push_back(c);
  // Cameras with a higher depth draw later and so on top; equal depths keep their order in
  // Camera::All().
  std::stable_sort(cams.begin(), cams.end(),
                   [](Camera* a, Camera* b) { return a->depth < b->depth; });
  for (Camera* c : cams) RenderCamera(*c);
  if (!overlays_.empty()) {
    auto list = overlays_;
    for (auto& [id, fn] : list) fn(*screen_);
  }
}

void Renderer::ApplyState(const RenderState& s, bool mirrored) {
  if (s.blend == BlendMode::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Alpha mode blends over what is there. The other mode adds the source colour, weighted by its
    // alpha, and leaves the target's alpha unchanged.
    if (s.blend == BlendMode::Alpha)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  }
  glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
  if (s.zTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  if (s.cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  // Clockwise fronts; a mirroring transform turns them around.
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

// Texture properties take units 0, 1, 2 and so on in the order the shader lists them. Each uses
// the first nonzero name among override, material texture and the property's built-in default, so
// an override of 0 falls through to the material.
void Renderer::BindMaterial(const Material& m, Shader& sh,
                            const std::vector<TextureOverride>& overrides) {
  int unit = 0;
  for (const ShaderProperty& p : sh.properties()) {
    int loc = -1;
    if (p.type == ShaderPropertyType::Texture) {
      // Uploading binds to the active unit, so select it first.
      glActiveTexture(GL_TEXTURE0 + unit);
      unsigned name = 0;
      for (auto& o : overrides)
        if (o.property == p.name) name = o.glTexture;
      if (!name) {
        auto t = m.GetTexture(p.name);
        if (t) name = t->GetNativeTexture();
        if (!name) name = BuiltinTexture(p.defaultTexture)->GetNativeTexture();
      }
      glBindTexture(GL_TEXTURE_2D, name);
      ++unit;
      continue;
    }
    loc = sh.UniformLocation(p.name);
    if (loc < 0) continue;
    Vector4 v = m.GetVector(p.name);
    if (p.type == ShaderPropertyType::Float)
      glUniform1f(loc, v.x);
    else
      glUniform4fv(loc, 1, glm::value_ptr(v));
  }
  // Leaves unit 0 active for code that binds a texture without choosing a unit.
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::RenderCamera(Camera& cam) {
  if (!cam.node()) return;
  RenderTarget* dest = cam.targetTexture ? cam.targetTexture.get() : screen_.get();
  Rect pr = cam.pixelRect();
  // Less than a pixel wide or high would truncate to an empty viewport.
  if (pr.width < 1 || pr.height < 1) return;
  unsigned destFbo = dest->DrawFramebuffer();
  if (!destFbo) return;

  Material* post = cam.postEffect.get();
  Shader* postShader = post ? post->shader().get() : nullptr;
  // A post effect that cannot run is replaced by a plain copy, so the camera's picture still
  // appears.
  if (post && !(postShader && postShader->isSupported())) post = blitMaterial_.get();
  RenderTarget* drawTo = dest;
  int vx = static_cast<int>(pr.x), vy = static_cast<int>(pr.y);
  int vw = static_cast<int>(pr.width), vh = static_cast<int>(pr.height);
  unsigned fbo = destFbo;
  if (post) {
    // The pooled target is only as large as the camera's rectangle, so drawing starts at its
    // corner (0, 0) and the offset returns with the final copy. A 400x300 camera at (100, 50)
    // draws into 400x300 at the origin.
    drawTo = PooledTarget(vw, vh, dest->actualSamples());
    fbo = drawTo->DrawFramebuffer();
    if (!fbo) return;
    vx = vy = 0;
  }

  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  // The viewport does not limit glClear; the scissor keeps it within this camera's rectangle.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // A preceding material without zWrite leaves depth writes off, and the depth clear would then do
  // nothing.
  glDepthMask(GL_TRUE);
  GLbitfield clear = 0;
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    // The target encodes sRGB itself, so clear with the linear value.
    Color c = cam.backgroundColor.ToLinear();
    glClearColor(c.r, c.g, c.b, c.a);
    clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
  } else if (cam.clearFlags == CameraClearFlags::Depth) {
    clear = GL_DEPTH_BUFFER_BIT;
  }
  if (clear) {
    glClearDepthf(1.0f);
    glClear(clear);
  }

  Matrix4 view = cam.worldToCameraMatrix();
  Matrix4 viewProj = cam.projectionMatrix() * view;
  Vector3 camPos = cam.node()->position();
  Vector3 camFwd = cam.node()->forward();
  Frustum frustum(viewProj);
  Scene* scene = cam.node()->scene();

  std::vector<DrawItem> opaque, transparent;
  for (MeshRenderer* r : MeshRenderer::All()) {
    Node* n = r->node();
    if (!n || n->scene() != scene) continue;
    if (!(cam.cullingMask & Layers::Mask(n->layer()))) continue;
    Mesh* mesh = r->mesh();
    if (!mesh || mesh->vertexCount() == 0 || mesh->indices().empty()) continue;
    Matrix4 model = n->localToWorldMatrix();
    Bounds wb = mesh->bounds().Transformed(model);
    if (!frustum.Visible(wb)) continue;
    // Depth along the view direction to the box centre, not straight-line distance; it is used to
    // order transparent items.
    float dist = glm::dot(wb.center - camPos, camFwd);
    // Submeshes and materials pair up by index, and whatever has no partner is skipped: three
    // submeshes with two materials draw two.
    int count = std::min<int>(mesh->subMeshCount(), static_cast<int>(r->sharedMaterials.size()));
    for (int i = 0; i < count; ++i) {
      Material* m = r->sharedMaterials[i].get();
      if (!m || !m->shader() || mesh->subMeshes()[i].indexCount == 0) continue;
      DrawItem item{r, mesh, m, i, dist, model};
      (m->isTransparent() ? transparent : opaque).push_back(item);
    }
  }
  // Within a render queue, items with the same shader end up next to each other.
  std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->state.renderQueue != b.material->state.renderQueue)
      return a.material->state.renderQueue < b.material->state.renderQueue;
    return a.material->shader().get() < b.material->shader().get();
  });
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const DrawItem& a, const DrawItem& b) {
                     if (a.material->state.renderQueue != b.material->state.renderQueue)
                       return a.material->state.renderQueue < b.material->state.renderQueue;
                     return a.distance > b.distance;  // far first
                   });

  LightSetup lights = GatherLights(scene);
  Vector3 sky = LinearRGB(RenderSettings::ambientSkyColor, RenderSettings::ambientIntensity);
  Vector3 ground = LinearRGB(RenderSettings::ambientGroundColor, RenderSettings::ambientIntensity);

  auto draw = [&](const DrawItem& it) {
    Shader& sh = *it.material->shader();
    unsigned prog = sh.Program();
    if (!prog) return;
    glUseProgram(prog);
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a scale of
    // (2, 1, 1) multiplies normals by (0.5, 1, 1).
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(it.model)));
    // A negative determinant, as from scale (-1, 1, 1), reverses the triangle winding, and
    // ApplyState flips the front face to match.
    bool mirrored = glm::determinant(glm::mat3(it.model)) < 0.0f;
    ApplyState(it.material->state, mirrored);
    int loc;
    if ((loc = sh.UniformLocation("u_Model")) >= 0)
      glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(it.model));
    if ((loc = sh.UniformLocation("u_ViewProj")) >= 0)
      glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(viewProj));
    if ((loc = sh.UniformLocation("u_NormalMatrix")) >= 0)
      glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    SetUniform(sh, "u_CameraPos", camPos);
    SetUniform(sh, "u_KeyDir", lights.keyDir);
    SetUniform(sh, "u_KeyColor", lights.keyColor);
    SetUniform(sh, "u_FillDir", lights.fillDir);
    SetUniform(sh, "u_FillColor", lights.fillColor);
    SetUniform(sh, "u_SkyColor", sky);
    SetUniform(sh, "u_GroundColor", ground);
    if ((loc = sh.UniformLocation("u_Exposure")) >= 0) glUniform1f(loc, RenderSettings::exposure);
    BindMaterial(*it.material, sh);
    if (!it.mesh->Bind()) return;
    const Mesh::SubMesh& s = it.mesh->subMeshes()[it.subMesh];
    // The offset is in bytes with 4 per index, so indexStart 36 becomes 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(s.indexStart) * 4));
    ++stats_.drawCalls;
    stats_.triangles += s.indexCount / 3;
  };
  // Opaque items go first so that their depth hides transparent surfaces behind them and blending
  // finds the finished colours.
  for (auto& it : opaque) draw(it);
  for (auto& it : transparent) draw(it);
  glBindVertexArray(0);
  // Must come before the resolved textures are fetched below, or a multisampled target would hand
  // out its previous picture.
  drawTo->MarkRendered();

  if (post) {
    glBindFramebuffer(GL_FRAMEBUFFER, destFbo);
    glViewport(static_cast<int>(pr.x), static_cast<int>(pr.y), vw, vh);
    glScissor(static_cast<int>(pr.x), static_cast<int>(pr.y), vw, vh);
    // Uniform values stay with the program, so u_ZParams set here is still in place when
    // DrawFullscreen selects the same program again.
    if (Shader* s = post->shader().get(); s && s->Program()) {
      glUseProgram(s->Program());
      int loc = s->UniformLocation("u_ZParams");
      if (loc >= 0) glUniform4f(loc, cam.nearClipPlane, cam.farClipPlane, 0, 0);
    }
    // Resolving restores the framebuffer bindings it found, so destFbo is still bound for the draw
    // that follows.
    unsigned color = drawTo->ResolvedColorTexture();
    unsigned depth = drawTo->ResolvedDepthTexture();
    DrawFullscreen(*post, {{"_MainTex", color}, {"_CameraDepthTexture", depth}});
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  dest->MarkRendered();
}

// Draws three vertices with no vertex buffers, so the shader has to work out the positions itself.
// The caller binds the framebuffer and sets the viewport beforehand.
void Renderer::DrawFullscreen(const Material& m, const std::vector<TextureOverride>& overrides) {
  Shader* sh = m.shader().get();
  if (!sh || !sh->Program()) return;
  glUseProgram(sh->Program());
  ApplyState(m.state, false);
  BindMaterial(m, *sh, overrides);
  // Core profile GL refuses to draw without a vertex array bound, even when no attribute is read.
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

// A null dest means the screen and a null material the plain copy. A null source passes name 0, so
// BindMaterial takes the material's own _MainTex or its default.
void Renderer::Blit(Texture* source, RenderTarget* dest, Material* material) {
  if (!dest) dest = screen_.get();
  unsigned fbo = dest->DrawFramebuffer();
  if (!fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, dest->width(), dest->height());
  unsigned src = source ? source->GetNativeTexture() : 0;
  DrawFullscreen(material ? *material : *blitMaterial_, {{"_MainTex", src}});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  dest->MarkRendered();
}

// Framebuffer 0 is the window's own, and its size w x h may differ from the screen target's; the
// viewport then stretches the picture to fit. Nothing is drawn when the screen has no texture or
// the window is empty.
void Renderer::Present(int w, int h) {
  unsigned color = screen_->ResolvedColorTexture();
  if (!color || w <= 0 || h <= 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  DrawFullscreen(*presentMaterial_, {{"_MainTex", color}});
}

}  // namespace engine
