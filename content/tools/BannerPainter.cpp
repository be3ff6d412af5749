#include "content/tools/BannerPainter.h"

#include <algorithm>
#include <cmath>

#include "engine/text/TextEncoding.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/GlyphAtlas.h"

namespace scooter::content {

namespace {

struct Rgb {
  float r, g, b;
};
Rgb Hex(unsigned v) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}
Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

const Rgb kAccent = Hex(0x14B6F0), kAccentPressed = Hex(0x0E8FBF), kSurface = Hex(0xFFFFFF),
          kInk = Hex(0x1B1F23), kInkSecondary = Hex(0x6B7680), kSaleRed = Hex(0xE5484D);

// A canvas addressed from the top-left, kept in floats until it is written out.
struct Canvas {
  int w, h;
  std::vector<Rgb> px;
  Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height) {}
  void Blend(int x, int y, Rgb c, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    Rgb& p = px[size_t(y) * w + x];
    p = Mix(p, c, a);
  }
  // A rounded rectangle with a soft edge.
  void RoundRect(float x0, float y0, float x1, float y1, float r, Rgb c, float alpha = 1) {
    for (int y = int(y0) - 1; y <= int(y1) + 1; ++y)
      for (int x = int(x0) - 1; x <= int(x1) + 1; ++x) {
        float px_ = x + 0.5f, py = y + 0.5f;
        float dx = std::max({x0 + r - px_, 0.0f, px_ - (x1 - r)});
        float dy = std::max({y0 + r - py, 0.0f, py - (y1 - r)});
        float d = std::sqrt(dx * dx + dy * dy) - r;
        Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }
  void Ring(float cx, float cy, float r, float width, Rgb c, float alpha) {
    for (int y = int(cy - r - width); y <= int(cy + r + width); ++y)
      for (int x = int(cx - r - width); x <= int(cx + r + width); ++x) {
        float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) - width / 2;
        Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }
};

// Width of `text` in pixels at `size`.
float Measure(engine::Font* font, const std::string& text, int size) {
  float w = 0;
  for (char32_t cp : engine::TextEncoding::Utf8ToUtf32(text))
    if (const auto* g = font->GetGlyph(cp, size)) w += g->advance;
  return w;
}

// Draws `text` with its baseline at `baseline`, starting at `x`; the glyph coverage is read
// back from the atlas page the font rasterised it into.
void DrawText(Canvas& canvas, engine::Font* font, const std::string& text, int size, float x,
              float baseline, Rgb color) {
  constexpr int kPage = engine::GlyphAtlasPage::kSize;
  for (char32_t cp : engine::TextEncoding::Utf8ToUtf32(text)) {
    const auto* g = font->GetGlyph(cp, size);
    if (!g) continue;
    if (g->page && g->width > 0) {
      int u0 = int(std::lround(std::min(g->uv.x, g->uv.z) * kPage));
      int vTop = int(std::lround(std::max(g->uv.y, g->uv.w) * kPage)) - 1;
      int left = int(std::lround(x)) + g->left, top = int(std::lround(baseline)) - g->top;
      for (int row = 0; row < g->height; ++row)
        for (int col = 0; col < g->width; ++col) {
          uint8_t cover = g->page->pixels[size_t(vTop - row) * kPage + u0 + col];
          canvas.Blend(left + col, top + row, color, cover / 255.0f);
        }
    }
    x += g->advance;
  }
}

}  // namespace

engine::PixelBuffer BannerPainter::Paint(int width, int height, const Text& text) {
  engine::Font* bold = engine::Font::Styled("DejaVuSans", true, false);
  engine::Font* regular = engine::Font::Get("DejaVuSans");
  if (!bold || !regular) return {};
  Canvas c(width, height);
  const float s = height / 300.0f;  // laid out for 900 x 300

  // The accent field, darker toward the right, with a few rings like wheels rolling past.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      c.px[size_t(y) * width + x] = Mix(kAccent, kAccentPressed, float(x) / width * 0.9f);
  c.Ring(width - 150 * s, height * 0.55f, 120 * s, 26 * s, kSurface, 0.18f);
  c.Ring(width - 150 * s, height * 0.55f, 60 * s, 14 * s, kSurface, 0.18f);
  c.Ring(width - 20 * s, height * 0.1f, 70 * s, 16 * s, kSurface, 0.12f);

  // The white card holding the offer; its shadow first.
  float cx0 = 28 * s, cy0 = 28 * s, cx1 = width * 0.64f, cy1 = height - 28 * s;
  c.RoundRect(cx0, cy0 + 6 * s, cx1, cy1 + 6 * s, 28 * s, kInk, 0.18f);
  c.RoundRect(cx0, cy0, cx1, cy1, 28 * s, kSurface);

  // The headline, as large as fits the card.
  int headSize = int(120 * s);
  float room = cx1 - cx0 - 80 * s;
  while (headSize > 20 && Measure(bold, text.headline, headSize) > room) headSize -= 2;
  DrawText(c, bold, text.headline, headSize, cx0 + 40 * s, cy0 + 40 * s + headSize * 0.9f,
           kSaleRed);
  int subSize = int(32 * s);
  while (subSize > 10 && Measure(regular, text.subline, subSize) > room) --subSize;
  DrawText(c, regular, text.subline, subSize, cx0 + 40 * s, cy1 - 44 * s, kInkSecondary);

  // The badge on the accent field and the word mark under it.
  int badgeSize = int(44 * s);
  float bw = Measure(bold, text.badge, badgeSize) + 64 * s;
  float bx = cx1 + (width - cx1 - bw) / 2, by = 70 * s;
  c.RoundRect(bx, by, bx + bw, by + 84 * s, 42 * s, kSaleRed);
  DrawText(c, bold, text.badge, badgeSize, bx + 32 * s, by + 58 * s, kSurface);
  int markSize = int(30 * s);
  float mw = Measure(bold, text.mark, markSize);
  DrawText(c, bold, text.mark, markSize, cx1 + (width - cx1 - mw) / 2, height - 56 * s, kSurface);

  engine::PixelBuffer out;
  out.width = width;
  out.height = height;
  out.channels = 3;
  out.data.resize(size_t(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb& p = c.px[size_t(y) * width + x];
      uint8_t* o = out.At(x, height - 1 - y);  // the buffer's rows run bottom-up
      o[0] = uint8_t(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
      o[1] = uint8_t(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
      o[2] = uint8_t(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
    }
  return out;
}

}  // namespace scooter::content
