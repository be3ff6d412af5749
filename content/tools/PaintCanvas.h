#pragma once

#include <string>
#include <vector>

#include "engine/render/PixelBuffer.h"

namespace engine {
class Font;
}

namespace scooter::content {

// A picture painted in code (banners, maps): an RGB canvas addressed from the top-left, kept
// in floats until it is written out, with soft-edged shapes and text in the house fonts.
class PaintCanvas {
 public:
  struct Rgb {
    float r, g, b;
  };
  static Rgb Hex(unsigned v);
  static Rgb Mix(Rgb a, Rgb b, float t);

  PaintCanvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  void Fill(Rgb c);
  void Set(int x, int y, Rgb c);
  void Blend(int x, int y, Rgb c, float a);
  // A rounded rectangle with a soft edge.
  void RoundRect(float x0, float y0, float x1, float y1, float r, Rgb c, float alpha = 1);
  void Ring(float cx, float cy, float r, float width, Rgb c, float alpha);
  void Disc(float cx, float cy, float r, Rgb c, float alpha = 1);
  // A straight band `width` wide with round ends.
  void Line(float x0, float y0, float x1, float y1, float width, Rgb c, float alpha = 1);

  // Width of `text` in pixels at `size`.
  static float Measure(engine::Font* font, const std::string& text, int size);
  // Draws `text` with its baseline at `baseline`, starting at `x`.
  void DrawText(engine::Font* font, const std::string& text, int size, float x, float baseline,
                Rgb color);

  // The picture as the renderer's buffers hold it (rows bottom-up).
  engine::PixelBuffer ToPixels() const;

  // The painting tools' last step: `picture` as a JPEG in `out`, said on standard output as
  // "TOOL: WxH WHAT in OUT"; an empty picture means the house fonts are missing. The exit
  // status for the tool's main.
  static int WriteJpeg(const engine::PixelBuffer& picture, const std::string& out, const char* tool,
                       const char* what);

 private:
  int w_, h_;
  std::vector<Rgb> px_;
};

}  // namespace scooter::content
