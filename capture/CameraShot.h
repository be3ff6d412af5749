#pragma once

#include <memory>

#include "engine/render/PixelBuffer.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

namespace scooter {

// A picture of what a camera sees, taken apart from the frame: the camera drawn over its
// backdrop (its clear colour and the picture behind the scene) into a target of its own,
// read back, the camera left as it was.
class CameraShot {
 public:
  struct Options {
    int width = 0;
    int height = 0;
    int depthBits = 24;
    int samples = 1;
    int channels = 4;           // 3: RGB without alpha
    bool fullViewport = false;  // draw over the whole picture whatever the camera's rectangle
  };
  // Empty when there is no renderer.
  static engine::PixelBuffer Take(engine::Camera& camera, const Options& options);
  // The pixels as a texture without mipmaps.
  static std::shared_ptr<engine::Texture> ToTexture(const engine::PixelBuffer& pixels);
};

}  // namespace scooter
