/*
 * Hands a widget's picture address to the picture queue when the component starts, and turns the
 * texture that comes back into a sprite for one or two image widgets. Init has to run before
 * Start, which reads the address.
 */
#include "assets/LoadImage.h"

#include "assets/ImagesManager.h"
#include "catalogue/Product.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Image.h"
#include "engine/widgets/Sprite.h"

namespace scooter {

void LoadImage::Fields(engine::FieldVisitor& v) {
  v("url", url);
  v("image", image);
  v("image2", image2);
}

void LoadImage::Init(const std::string& s) {
  url = s;
  SetEnabled(true);
}

void LoadImage::Init(std::shared_ptr<Product> p) {
  product = std::move(p);
  // A null product clears the address, so Start queues nothing.
  url = product ? product->primary_image : std::string();
  SetEnabled(true);
}

void LoadImage::Start() {
  if (url.empty()) return;
  if (ImagesManager* manager = ImagesManager::Instance())
    manager->PlaceLoadImageInQueue(this);
  else
    engine::Log::Warning("LoadImage: no ImagesManager in the scene for " + url);
}

void LoadImage::ChangeImage(const std::shared_ptr<engine::Texture>& img) {
  // Without a texture the widgets keep the sprite they had.
  if (!img) return;
  // The whole picture; the sprite's pivot is its centre.
  auto sprite = engine::Sprite::Create(img, img->width(), img->height());
  if (image) {
    image->sprite = sprite;
    image->preserveAspect = true;
  }
  if (image2) image2->sprite = sprite;
}

}  // namespace scooter
