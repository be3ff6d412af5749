/*
 * Draws one texture over the node's rectangle, or a plain rectangle in the draw colour when no
 * texture is set.
 */
#include "engine/widgets/RawImage.h"

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIMeshBuilder.h"

namespace engine {

void RawImage::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("texture", texture);
  v("uvRect", uvRect);
}

void RawImage::PopulateMesh(UIMeshBuilder& b) {
  auto* rt = rectTransform();
  if (!rt) return;
  if (!texture) {
    b.AddSolidRect(rt->rect(), drawColor());
    return;
  }
  // The UVs are passed as two corners, not corner and size: x 0.25 with width 0.5 becomes 0.25 to
  // 0.75.
  Vector4 uv(uvRect.x, uvRect.y, uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  b.AddRect(rt->rect(), uv, drawColor(), UITextureKind::Picture, texture.get());
}

}  // namespace engine
