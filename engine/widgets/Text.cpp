/*
 * Draws a text label and reports how much room it wants. Both paths gather the label's fields in
 * Settings and pass them with the UTF-32 text to TextGenerator. Layout caches the result for
 * drawing and caret lookup, while the two CalculateLayoutInput methods measure without truncation
 * and keep just a width and a height. Horizontal measuring has to run before vertical, because it
 * drops the old height when a setting changes.
 */
#include "engine/widgets/Text.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/GlyphAtlas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/UIMeshBuilder.h"

namespace engine {

void Text::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("text", text);
  v("font", font);
  v("fontSize", fontSize);
  v("fontStyle", fontStyle);
  v("alignment", alignment);
  v("horizontalOverflow", horizontalOverflow);
  v("verticalOverflow", verticalOverflow);
  v("lineSpacing", lineSpacing);
  v("richText", richText);
}

TextSettings Text::Settings(float ppu) const {
  TextSettings s;
  s.font = font;
  s.fontSize = fontSize;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.color = drawColor();
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  s.pixelsPerUnit = ppu;
  return s;
}

float Text::PixelScaleGuess() const {
  // Measuring can come before the first draw, so until then the length of the node's world X axis
  // stands in for the pixel scale.
  if (lastPixelScale_ > 0) return lastPixelScale_;
  return node() ? std::max(0.01f, glm::length(Vector3(node()->localToWorldMatrix()[0]))) : 1.0f;
}

const TextLayout& Text::Layout(float ppu) {
  auto* rt = rectTransform();
  Vector2 extents = rt ? rt->rect().size() : Vector2(0);
  TextSettings s = Settings(ppu);
  // The text and style are public fields that change without notice, so the cached inputs are
  // compared at each call.
  if (!(s == layoutSettings_) || layoutText_ != text || extents != layoutExtents_) {
    layout_ = TextGenerator::Generate(TextEncoding::Utf8ToUtf32(text), s, extents);
    layoutSettings_ = s;
    layoutText_ = text;
    layoutExtents_ = extents;
  }
  return layout_;
}

int Text::CharacterIndexAt(Vector2 local) {
  const TextLayout& l = Layout(PixelScaleGuess());
  UIRect r = rectTransform() ? rectTransform()->rect() : UIRect();
  int best = 0;
  float bestD = 1e30f;
  for (size_t i = 0; i < l.caret.size(); ++i) {
    Vector2 c = Vector2(r.x, r.yMax()) + l.caret[i];
    float dy = local.y < c.y
                   ? c.y - local.y
                   : (local.y > c.y + l.caretHeight[i] ? local.y - c.y - l.caretHeight[i] : 0);
    float d = dy * 1000 + std::abs(local.x - c.x);
    if (d < bestD) {
      bestD = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void Text::PopulateMesh(UIMeshBuilder& b) {
  auto* rt = rectTransform();
  if (!rt) return;
  UIRect r = rt->rect();
  lastPixelScale_ = b.pixelScale();
  const TextLayout& l = Layout(b.pixelScale());
  Vector2 origin(r.x, r.yMax());
  origin += b.SnapOffset(origin);  // glyphs on whole screen pixels
  for (const auto& q : l.quads) {
    UIRect qr(origin.x + q.rect.x, origin.y + q.rect.y, q.rect.width, q.rect.height);
    b.AddRect(qr, q.uv, q.color, UITextureKind::GlyphAtlas, q.page);
  }
  if (caretIndex >= 0 && !l.caret.empty()) {
    // The index may lie past the end after the text got shorter, so it is held in range.
    int i = std::clamp(caretIndex, 0, static_cast<int>(l.caret.size()) - 1);
    Vector2 c = origin + l.caret[i];
    // The caret stays at least one screen pixel wide: at scale 0.25 a width of 3 becomes 4 units.
    float w = std::max(caretWidth, 1.0f / std::max(0.01f, b.pixelScale()));
    b.AddSolidRect(UIRect(c.x - w * 0.5f, c.y, w, l.caretHeight[i]), caretColor);
  }
}

void Text::CalculateLayoutInputHorizontal() {
  TextSettings s = Settings(PixelScaleGuess());
  if (measuredText_ == text && measuredSettings_ == s) return;
  measuredText_ = text;
  measuredSettings_ = s;
  heightMeasured_ = false;
  TextSettings unwrapped = s;
  // With a box of 0 by 0, wrapping would break after each character and truncation would drop the
  // lines.
  unwrapped.wrap = false;
  unwrapped.truncate = false;
  preferredWidth_ =
      TextGenerator::Generate(TextEncoding::Utf8ToUtf32(text), unwrapped, Vector2(0, 0)).width;
}

void Text::CalculateLayoutInputVertical() {
  auto* rt = rectTransform();
  float width = rt ? rt->rect().width : 0;
  if (heightMeasured_ && width == measuredWidth_ && measuredText_ == text) return;
  TextSettings s = Settings(PixelScaleGuess());
  s.truncate = false;
  preferredHeight_ =
      TextGenerator::Generate(TextEncoding::Utf8ToUtf32(text), s, Vector2(width, 0)).height;
  measuredWidth_ = width;
  heightMeasured_ = true;
}

}  // namespace engine
