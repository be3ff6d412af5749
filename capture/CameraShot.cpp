/*
 * Renders a camera into a temporary target and returns the pixels, which ToTexture can turn into a
 * texture. Take borrows the camera: it saves the rectangle and target, changes them, renders, and
 * puts them back before returning.
 */
#include "capture/CameraShot.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace scooter {

using engine::PixelBuffer;

PixelBuffer CameraShot::Take(engine::Camera& camera, const Options& o) {
  engine::Renderer* renderer = engine::Renderer::Instance();
  if (!renderer || o.width <= 0 || o.height <= 0) {
    engine::Log::Error("No picture of the camera: no renderer");
    return {};
  }
  auto target = std::make_shared<engine::RenderTarget>(o.width, o.height, o.depthBits, o.samples);
  engine::Rect rect = camera.rect;
  if (o.fullViewport) camera.rect = engine::Rect{0, 0, 1, 1};
  auto oldTarget = camera.targetTexture;
  // The backdrop goes in before the camera renders, so the scene lies on top of it.
  renderer->DrawBackdrop(*target, camera.backgroundColor);
  camera.targetTexture = target;
  camera.Render();
  PixelBuffer px = target->ReadPixels();
  camera.targetTexture = oldTarget;
  camera.rect = rect;
  camera.ResetAspect();
  if (o.channels == 3 && px.channels == 4) {
    PixelBuffer rgb;
    rgb.width = px.width;
    rgb.height = px.height;
    rgb.channels = 3;
    rgb.data.reserve(size_t(px.width) * px.height * 3);
    // Copies three bytes of every four: 10 20 30 255 becomes 10 20 30. The i + 3 bound keeps the
    // reads inside the data.
    for (size_t i = 0; i + 3 < px.data.size(); i += 4)
      rgb.data.insert(rgb.data.end(), {px.data[i], px.data[i + 1], px.data[i + 2]});
    return rgb;
  }
  return px;
}

std::shared_ptr<engine::Texture> CameraShot::ToTexture(const PixelBuffer& pixels) {
  // Any channel count other than 3 is treated as RGBA.
  auto format = pixels.channels == 3 ? engine::TextureFormat::RGB8 : engine::TextureFormat::RGBA8;
  auto texture = std::make_shared<engine::Texture>(pixels.width, pixels.height, format, false);
  texture->SetPixelBuffer(pixels);
  texture->Apply();
  return texture;
}

}  // namespace scooter
