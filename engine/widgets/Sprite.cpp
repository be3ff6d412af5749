/*
 * Finds a sprite's picture on first use and gives its area in pixels and in texture coordinates.
 * Reads of the picture or its size go through Resolve, which picks a built-in shape, the installed
 * loader or the data folder's textures. SetTexture hands in a ready picture and so bypasses that
 * search.
 */
#include "engine/widgets/Sprite.h"

#include "engine/core/Log.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/Resources.h"
#include "engine/widgets/BuiltinPictures.h"

namespace engine {

void Sprite::Fields(FieldVisitor& v) {
  v("picture", picture);
  v("rect", rect);
  v("border", border);
  v("pixelsPerUnit", pixelsPerUnit);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Object> texture, int width, int height,
                                       Vector4 border) {
  auto s = std::make_shared<Sprite>();
  s->SetTexture(std::move(texture), width, height);
  s->border = border;
  return s;
}

void Sprite::SetTexture(std::shared_ptr<Object> texture, int width, int height) {
  texture_ = std::move(texture);
  textureSize_ = Vector2(width, height);
  resolved_ = true;
}

void Sprite::Resolve() {
  if (resolved_) return;
  // Set before loading, so a failed load is not repeated at each later call.
  resolved_ = true;
  if (picture.rfind("builtin:", 0) == 0) {
    // The prefix "builtin:" is 8 characters long, so the rest is the shape's name.
    if (auto pic = BuiltinPictures::Get(picture.substr(8))) {
      textureSize_ = Vector2(pic->width(), pic->height());
      texture_ = pic;
    } else {
      Log::Error("Sprite: no built-in picture \"" + picture + "\"");
    }
    return;
  }
  if (picture.empty()) return;
  if (loader_()) {
    int w = 0, h = 0;
    texture_ = loader_()(picture, w, h);
    textureSize_ = Vector2(w, h);
    if (!texture_) Log::Error("Sprite: cannot load picture \"" + picture + "\"");
    return;
  }
  if (auto t = Resources::LoadTexture(picture)) {
    textureSize_ = Vector2(t->width(), t->height());
    texture_ = t;
  }
}

Object* Sprite::texture() {
  Resolve();
  return texture_.get();
}

Vector2 Sprite::textureSize() {
  Resolve();
  return textureSize_;
}

Vector4 Sprite::pixelRect() {
  Vector2 ts = textureSize();
  if (rect.z <= 0 || rect.w <= 0) return Vector4(0, 0, ts.x, ts.y);
  return rect;
}

// With a 64 by 32 picture, the rect (32, 0, 16, 16) becomes (0.5, 0, 0.25, 0.5). Without a known
// size the full range is returned, which avoids a division by zero.
Vector4 Sprite::uvRect() {
  Vector2 ts = textureSize();
  Vector4 r = pixelRect();
  if (ts.x <= 0 || ts.y <= 0) return Vector4(0, 0, 1, 1);
  return Vector4(r.x / ts.x, r.y / ts.y, r.z / ts.x, r.w / ts.y);
}

}  // namespace engine
