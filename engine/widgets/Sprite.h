#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// A part of a picture with borders for nine-slice stretching. Scene files declare sprites as
// data objects naming a picture ("sprites/panel" in the data folder, or a built-in shape such
// as "builtin:rounded"); code makes them from pictures it has (Sprite::Create).
class Sprite : public Object {
  ENGINE_OBJECT(Sprite)
 public:
  std::string picture;         // resource path or "builtin:NAME"
  Vector4 rect{0, 0, 0, 0};    // x, y, width, height in pixels; zero size: the whole picture
  Vector4 border{0, 0, 0, 0};  // left, bottom, right, top in pixels
  float pixelsPerUnit = 100;

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Object> texture, int width, int height,
                                        Vector4 border = Vector4(0));

  // The picture object (loaded on first use) and its size in pixels.
  Object* texture();
  Vector2 textureSize();
  // The sprite's rectangle in pixels and in texture coordinates (x, y, w, h).
  Vector4 pixelRect();
  Vector4 uvRect();
  Vector2 size() {
    Vector4 r = pixelRect();
    return {r.z, r.w};
  }

  void SetTexture(std::shared_ptr<Object> texture, int width, int height);

  // Turns a picture path into a picture object, instead of the data folder's textures.
  using PictureLoader =
      std::function<std::shared_ptr<Object>(const std::string& path, int& width, int& height)>;
  static void SetPictureLoader(PictureLoader loader) { loader_() = std::move(loader); }

  void Fields(FieldVisitor& v) override;

 private:
  void Resolve();
  static PictureLoader& loader_() {
    static PictureLoader l;
    return l;
  }
  std::shared_ptr<Object> texture_;
  Vector2 textureSize_{0, 0};
  bool resolved_ = false;
};

}  // namespace engine
