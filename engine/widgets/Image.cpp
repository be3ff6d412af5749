/*
 * Builds the rectangles that draw a sprite or a plain colour, and reports the size the image would
 * like to have. PopulateMesh works on a local copy of the node's rectangle and on texture
 * coordinates held as minimum and maximum corners. It leaves early for an image without a texture
 * and for the sliced type; the other types may be fitted to the sprite's proportions, then cut to
 * the fill fraction, and end as one rectangle.
 */
#include "engine/widgets/Image.h"

#include <algorithm>

#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/UIMeshBuilder.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  v("imageType", type);
  v("preserveAspect", preserveAspect);
  v("fillCenter", fillCenter);
  v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillAmount", fillAmount);
}

float Image::preferredWidth() const {
  if (!sprite) return 0;
  // A sliced image can stretch its middle, so it asks just for its two borders: 12 and 12 with a
  // multiplier of 2 give 12.
  if (type == Type::Sliced)
    return (sprite->border.x + sprite->border.z) / std::max(0.01f, pixelsPerUnitMultiplier);
  return sprite->size().x;
}

float Image::preferredHeight() const {
  if (!sprite) return 0;
  if (type == Type::Sliced)
    return (sprite->border.y + sprite->border.w) / std::max(0.01f, pixelsPerUnitMultiplier);
  return sprite->size().y;
}

void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!sprite || !rt) return;
  Vector2 s = sprite->size();
  // The anchors are brought to one point first, so that sizeDelta stands for the whole size and
  // not for a difference from a stretched span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(s);
}

void Image::PopulateMesh(UIMeshBuilder& b) {
  auto* rt = rectTransform();
  if (!rt) return;
  UIRect r = rt->rect();
  Vector4 col = drawColor();
  Object* tex = sprite ? sprite->texture() : nullptr;
  if (!tex) {
    // There are no texture coordinates to cut here, so trimming the rectangle is enough. A width
    // of 200 at 0.25 with origin 1 keeps the right-hand 50.
    if (type == Type::Filled) {
      float f = std::clamp(fillAmount, 0.0f, 1.0f);
      if (fillMethod == FillMethod::Horizontal) {
        float w = r.width * f;
        r = UIRect(fillOrigin == 1 ? r.xMax() - w : r.x, r.y, w, r.height);
      } else {
        float h = r.height * f;
        r = UIRect(r.x, fillOrigin == 1 ? r.yMax() - h : r.y, r.width, h);
      }
    }
    b.AddSolidRect(r, col);
    return;
  }
  Vector4 uvr = sprite->uvRect();  // x, y, w, h
  Vector4 uv(uvr.x, uvr.y, uvr.x + uvr.z, uvr.y + uvr.w);
  if (type == Type::Sliced) {
    Vector4 px = sprite->pixelRect();
    // The floor of 0.01 keeps a zero or negative multiplier from dividing by zero or flipping the
    // borders.
    float k = 1.0f / std::max(0.01f, pixelsPerUnitMultiplier);
    Vector4 border = sprite->border * k;  // left, bottom, right, top in units
    // Borders shrink together when the rectangle is smaller than both of them.
    float sx = border.x + border.z > r.width ? r.width / (border.x + border.z) : 1;
    // Borders of 30 and 30 in a height of 40 give 2/3, so each takes 20 and the middle row
    // vanishes.
    float sy = border.y + border.w > r.height ? r.height / (border.y + border.w) : 1;
    float xs[4] = {r.x, r.x + border.x * sx, r.xMax() - border.z * sx, r.xMax()};
    float ys[4] = {r.y, r.y + border.y * sy, r.yMax() - border.w * sy, r.yMax()};
    // Texture cuts use the unscaled border, as a share of the sprite's pixels: 8 of 32 is a
    // quarter of its uv width, whatever size the border is drawn at.
    float us[4] = {uv.x, uv.x + sprite->border.x / px.z * uvr.z,
                   uv.z - sprite->border.z / px.z * uvr.z, uv.z};
    float vs[4] = {uv.y, uv.y + sprite->border.y / px.w * uvr.w,
                   uv.w - sprite->border.w / px.w * uvr.w, uv.w};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        // Drops cells without area, such as those of a zero border or a squeezed-out middle.
        if (xs[x + 1] <= xs[x] || ys[y + 1] <= ys[y]) continue;
        b.AddRect(UIRect::MinMax({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}),
                  Vector4(us[x], vs[y], us[x + 1], vs[y + 1]), col, UITextureKind::Picture, tex);
      }
    return;
  }
  if (preserveAspect) {
    Vector2 s = sprite->size();
    if (s.x > 0 && s.y > 0) {
      float aspect = s.x / s.y;
      Vector2 pivot = rt->pivot();
      // The longer side is cut and the pivot decides where the slack goes, so the pivot point
      // stays put. A square sprite in 200 by 100 becomes 100 wide and, with pivot 0.5, moves right
      // by 50.
      if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
      } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
      }
    }
  }
  if (type == Type::Filled) {
    float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
      // Rectangle and texture are cut by the same fraction, so the picture is uncovered and not
      // squashed. With uv 0 to 0.8, fraction 0.25 and origin 1, du is 0.2 and the range becomes
      // 0.6 to 0.8.
      float w = r.width * f, du = (uv.z - uv.x) * f;
      if (fillOrigin == 1) {
        r = UIRect(r.xMax() - w, r.y, w, r.height);
        uv.x = uv.z - du;
      } else {
        r.width = w;
        uv.z = uv.x + du;
      }
    } else {
      float h = r.height * f, dv = (uv.w - uv.y) * f;
      if (fillOrigin == 1) {
        r = UIRect(r.x, r.yMax() - h, r.width, h);
        uv.y = uv.w - dv;
      } else {
        r.height = h;
        uv.w = uv.y + dv;
      }
    }
  }
  b.AddRect(r, uv, col, UITextureKind::Picture, tex);
}

}  // namespace engine
