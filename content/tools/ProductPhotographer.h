#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/PixelBuffer.h"

namespace engine {
class Scene;
class Camera;
class Renderer;
class RenderTarget;
}  // namespace engine

namespace scooter::content {

// Takes the shop's product pictures with the engine's renderer: one subject at a time,
// standing on a soft shadow before a neutral background, seen from the front three-quarter
// view and framed to fill the square picture.
class ProductPhotographer {
 public:
  ProductPhotographer(engine::Scene& scene, engine::Renderer& renderer, int size);
  ~ProductPhotographer();

  // The picture of `subject` (a model tree, taken into the scene for the shot and destroyed
  // afterwards), RGB.
  engine::PixelBuffer Shoot(std::unique_ptr<engine::Node> subject);

 private:
  engine::Scene& scene_;
  engine::Renderer& renderer_;
  int size_;
  std::shared_ptr<engine::RenderTarget> target_;
  engine::Node* stage_ = nullptr;
  engine::Node* shadow_ = nullptr;
  engine::Node* cameraNode_ = nullptr;
  engine::Camera* camera_ = nullptr;
  engine::Node* light_ = nullptr;
};

}  // namespace scooter::content
