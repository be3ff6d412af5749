/*
 * Switches the backdrop between a downloaded picture and a plain colour. ChangeBackground starts a
 * task that waits for the image cache, then puts the texture on the image as a sprite; RemoveImage
 * drops the sprite and tints the image instead. Both also set how the main camera clears, since a
 * solid clear would paint over the picture.
 */
#include "view/BackgroundImage.h"

#include "assets/ImagesManager.h"
#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/widgets/Sprite.h"
#include "ui/UIManager.h"

namespace scooter {

void BackgroundImage::Fields(engine::FieldVisitor& v) { v("image", image); }

void BackgroundImage::ChangeBackground(const std::string& url) { StartTask(ChangeImage(url)); }

engine::Task BackgroundImage::ChangeImage(std::string url) {
  int version = ImagesManager::Instance() ? ImagesManager::Instance()->imageVersion : 1;
  co_await ImagesManager::downloadImage(url, version, true, 0);
  std::shared_ptr<engine::Texture> texture = ImagesManager::getImage(url, version);
  if (image) {
    if (texture) {
      auto sprite = engine::Sprite::Create(texture, texture->width(), texture->height());
      image->sprite = sprite;
      // White leaves the picture's own colours, replacing a tint RemoveImage may have set.
      image->color = engine::Vector4(1, 1, 1, 1);
      SetCameraKeepsBackground(true);
    } else {
      // Nothing to show: the plain colour of the chosen button stays.
      engine::Log::Warning("BackgroundImage: no picture for " + url);
    }
  }
  // Reached with or without a picture, so a failed download doesn't leave the indicator up.
  if (UIManager* ui = UIManager::Instance()) ui->HideLoadingBarConfigurator();
}

void BackgroundImage::RemoveImage(const engine::Color& color) {
  if (image) {
    image->sprite = nullptr;
    image->color = engine::Vector4(color.r, color.g, color.b, color.a);
  }
  SetCameraKeepsBackground(false);
}

void BackgroundImage::SetCameraKeepsBackground(bool keep) {
  if (engine::Camera* camera = engine::Camera::main())
    camera->clearFlags =
        keep ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
}

}  // namespace scooter
