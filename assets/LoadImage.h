#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class Image;
class Texture;
}  // namespace engine

namespace scooter {

struct Product;

// Put on an image widget: queues its picture with the ImagesManager once, and shows it when
// it arrives.
class LoadImage : public engine::Component {
  ENGINE_COMPONENT(LoadImage)
 public:
  std::shared_ptr<Product> product;  // absent for pictures of no product
  std::string url;
  engine::Ptr<engine::Image> image;
  engine::Ptr<engine::Image> image2;  // optional second widget showing the same picture

  void Init(const std::string& s);
  void Init(std::shared_ptr<Product> p);
  // Shows `img` on both widgets, whole and with its aspect kept; nothing when it is absent.
  void ChangeImage(const std::shared_ptr<engine::Texture>& img);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
