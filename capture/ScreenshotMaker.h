#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/render/Camera.h"

namespace engine {
class Texture;
}

namespace scooter {

struct Product;

// Developer keys for pictures of a camera: O and P together write a PNG screenshot into
// "Screenshots"; 5 writes the JPEG product picture of `product`.
class ScreenshotMaker : public engine::Component {
  ENGINE_COMPONENT(ScreenshotMaker)
 public:
  engine::Ptr<engine::Camera> camera;
  int width = 2048;
  int height = 2048;
  static inline std::shared_ptr<Product> product;

  static std::shared_ptr<engine::Texture> ScreenShoot(engine::Camera& srcCamera, int imgWidth,
                                                      int imgHeight);
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;
};

}  // namespace scooter
