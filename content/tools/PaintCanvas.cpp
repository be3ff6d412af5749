/*
 * Paints shapes and text into a float RGB canvas and converts it to 8-bit pixels. Each shape walks
 * its bounding box, measures how far a pixel's centre lies from its outline and passes the
 * resulting coverage to Blend, which does the clipping and mixing; text takes its coverage from
 * the glyph atlas instead. Later calls cover earlier ones, so the drawing order is the layering.
 * Rows count from the top until ToPixels flips them into the buffer that WriteJpeg encodes.
 */
#include "content/tools/PaintCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/device/Files.h"
#include "engine/render/ImageCodec.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/Font.h"
#include "engine/widgets/GlyphAtlas.h"

namespace scooter::content {

// Reads 0xRRGGBB: 0xFF8000 becomes 1, 0.502, 0. Higher bits are ignored.
PaintCanvas::Rgb PaintCanvas::Hex(unsigned v) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}

PaintCanvas::Rgb PaintCanvas::Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Widening before the multiplication keeps a large area from overflowing int. The pixels start out
// black.
PaintCanvas::PaintCanvas(int width, int height)
    : w_(width), h_(height), px_(size_t(width) * height) {}

void PaintCanvas::Fill(Rgb c) { std::fill(px_.begin(), px_.end(), c); }

void PaintCanvas::Set(int x, int y, Rgb c) {
  if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[size_t(y) * w_ + x] = c;
}

// Pixels off the canvas are dropped here, so shapes may loop past its edges.
void PaintCanvas::Blend(int x, int y, Rgb c, float a) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || a <= 0) return;
  Rgb& p = px_[size_t(y) * w_ + x];
  p = Mix(p, c, a);
}

void PaintCanvas::RoundRect(float x0, float y0, float x1, float y1, float r, Rgb c, float alpha) {
  for (int y = int(y0) - 1; y <= int(y1) + 1; ++y)
    for (int x = int(x0) - 1; x <= int(x1) + 1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // dx and dy measure how far the pixel lies outside the rectangle shrunk by r, and are 0
      // within it. Coverage falls from 1 half a pixel inside the edge to 0 half a pixel outside.
      // Since d never drops below -r, r must be at least 0.5 for a solid interior.
      float dx = std::max({x0 + r - px, 0.0f, px - (x1 - r)});
      float dy = std::max({y0 + r - py, 0.0f, py - (y1 - r)});
      float d = std::sqrt(dx * dx + dy * dy) - r;
      Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void PaintCanvas::Ring(float cx, float cy, float r, float width, Rgb c, float alpha) {
  for (int y = int(cy - r - width); y <= int(cy + r + width); ++y)
    for (int x = int(cx - r - width); x <= int(cx + r + width); ++x) {
      // The band is centred on r: radius 10 and width 4 cover 8 to 12, and a pixel centre at 12.25
      // gets a quarter of the alpha.
      float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r) - width / 2;
      Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void PaintCanvas::Disc(float cx, float cy, float r, Rgb c, float alpha) {
  for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
    for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
      Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void PaintCanvas::Line(float x0, float y0, float x1, float y1, float width, Rgb c, float alpha) {
  // The floor on len2 avoids dividing by zero, so a line whose ends coincide becomes a dot.
  const float vx = x1 - x0, vy = y1 - y0, len2 = std::max(vx * vx + vy * vy, 1e-6f);
  const float half = width / 2;
  for (int y = int(std::min(y0, y1) - half) - 1; y <= int(std::max(y0, y1) + half) + 1; ++y)
    for (int x = int(std::min(x0, x1) - half) - 1; x <= int(std::max(x0, x1) + half) + 1; ++x) {
      float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // Clamping to the nearest point of the segment is what rounds the ends.
      float t = std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f);
      float d = std::hypot(px - t * vx, py - t * vy) - half;
      Blend(x, y, c, alpha * std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

// Characters without a glyph add nothing, just as DrawText skips them, so the width matches the
// drawn advance.
float PaintCanvas::Measure(engine::Font* font, const std::string& text, int size) {
  float w = 0;
  for (char32_t cp : engine::TextEncoding::Utf8ToUtf32(text))
    if (const auto* g = font->GetGlyph(cp, size)) w += g->advance;
  return w;
}

// The glyph coverage is read back from the atlas page the font rasterised it into.
void PaintCanvas::DrawText(engine::Font* font, const std::string& text, int size, float x,
                           float baseline, Rgb color) {
  constexpr int kPage = engine::GlyphAtlasPage::kSize;
  for (char32_t cp : engine::TextEncoding::Utf8ToUtf32(text)) {
    const auto* g = font->GetGlyph(cp, size);
    if (!g) continue;
    // A glyph with no picture, such as a space, still moves the pen.
    if (g->page && g->width > 0) {
      int u0 = int(std::lround(std::min(g->uv.x, g->uv.z) * kPage));
      // Atlas rows run bottom-up, so the larger v is the glyph's top edge and the row just below
      // it comes first: an edge at 100 starts at row 99.
      int vTop = int(std::lround(std::max(g->uv.y, g->uv.w) * kPage)) - 1;
      // Only the drawing position is rounded; x keeps its fraction, so rounding errors do not add
      // up along the text.
      int left = int(std::lround(x)) + g->left, top = int(std::lround(baseline)) - g->top;
      for (int row = 0; row < g->height; ++row)
        for (int col = 0; col < g->width; ++col) {
          uint8_t cover = g->page->pixels[size_t(vTop - row) * kPage + u0 + col];
          Blend(left + col, top + row, color, cover / 255.0f);
        }
    }
    x += g->advance;
  }
}

engine::PixelBuffer PaintCanvas::ToPixels() const {
  engine::PixelBuffer out;
  out.width = w_;
  out.height = h_;
  out.channels = 3;
  out.data.resize(size_t(w_) * h_ * 3);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Rgb& p = px_[size_t(y) * w_ + x];
      // In a picture 100 rows high, canvas row 0 lands in buffer row 99.
      uint8_t* o = out.At(x, h_ - 1 - y);
      o[0] = uint8_t(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
      o[1] = uint8_t(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
      o[2] = uint8_t(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
    }
  return out;
}

int PaintCanvas::WriteJpeg(const engine::PixelBuffer& picture, const std::string& out,
                           const char* tool, const char* what) {
  if (picture.empty()) {
    std::fprintf(stderr, "%s: the DejaVu fonts are not installed\n", tool);
    return 1;
  }
  auto jpeg = engine::ImageCodec::EncodeJPG(picture, 90);
  // A failed encoding gives the same message and status as a failed write.
  if (jpeg.empty() || !engine::Files::WriteAllBytes(out, std::string(jpeg.begin(), jpeg.end()))) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, out.c_str());
    return 1;
  }
  std::printf("%s: %dx%d %s in %s\n", tool, picture.width, picture.height, what, out.c_str());
  return 0;
}

}  // namespace scooter::content
