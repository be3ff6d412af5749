#include "content/tools/MapPainter.h"

#include <cmath>
#include <random>
#include <vector>

#include "content/tools/PaintCanvas.h"
#include "engine/widgets/Font.h"

namespace scooter::content {

namespace {
using Rgb = PaintCanvas::Rgb;
const Rgb kLand = PaintCanvas::Hex(0xE8EBEE), kBlock = PaintCanvas::Hex(0xF2F4F6),
          kStreet = PaintCanvas::Hex(0xFFFFFF), kInk = PaintCanvas::Hex(0x1B1F23),
          kInkSecondary = PaintCanvas::Hex(0x6B7680), kAccent = PaintCanvas::Hex(0x14B6F0),
          kAccentPressed = PaintCanvas::Hex(0x0E8FBF), kPark = PaintCanvas::Hex(0x2EA55F),
          kSurface = PaintCanvas::Hex(0xFFFFFF);
}  // namespace

engine::PixelBuffer MapPainter::Paint(int width, int height, const Place& place) {
  engine::Font* bold = engine::Font::Styled("DejaVuSans", true, false);
  engine::Font* regular = engine::Font::Get("DejaVuSans");
  if (!bold || !regular) return {};
  PaintCanvas c(width, height);
  const float s = width / 900.0f;  // laid out for 900 x 500
  std::mt19937 random(place.seed);
  auto between = [&](float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(random);
  };

  c.Fill(kLand);
  // The river along one edge, the side chosen by the seed.
  const bool riverTop = place.seed % 2 == 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float bank = height * (riverTop ? 0.14f : 0.86f) + std::sin(x / (90.0f * s)) * 14 * s;
      if (riverTop ? y < bank : y > bank) c.Blend(x, y, kAccent, 0.35f);
    }

  // Streets: a grid a little off square, each line shifted by the seed.
  std::vector<float> columns, rows;
  for (float x = between(40, 120) * s; x < width; x += between(150, 210) * s) columns.push_back(x);
  for (float y = between(30, 90) * s; y < height; y += between(120, 170) * s) rows.push_back(y);
  for (size_t i = 0; i + 1 < columns.size(); ++i)
    for (size_t j = 0; j + 1 < rows.size(); ++j)
      c.RoundRect(columns[i] + 14 * s, rows[j] + 14 * s, columns[i + 1] - 14 * s,
                  rows[j + 1] - 14 * s, 10 * s, kBlock);
  // One block is a park.
  if (columns.size() > 2 && rows.size() > 2) {
    size_t i = random() % (columns.size() - 1), j = random() % (rows.size() - 1);
    c.RoundRect(columns[i] + 14 * s, rows[j] + 14 * s, columns[i + 1] - 14 * s,
                rows[j + 1] - 14 * s, 10 * s, kPark, 0.3f);
  }
  for (float x : columns) c.Line(x, 0, x + 12 * s, float(height), 16 * s, kStreet);
  for (float y : rows) c.Line(0, y, float(width), y - 10 * s, 16 * s, kStreet);

  // The store's street through the middle, wider, and its cross street.
  const float cx = width / 2.0f, cy = height / 2.0f;
  c.Line(0, cy + 24 * s, float(width), cy - 24 * s, 34 * s, kStreet);
  c.Line(cx - 30 * s, 0, cx + 30 * s, float(height), 26 * s, kStreet);
  // The names sit on their streets: the store's street at the left, the cross street low.
  const int label = int(24 * s);
  c.DrawText(regular, place.street, label, 40 * s, cy + 30 * s, kInkSecondary);
  c.DrawText(regular, place.crossStreet, label, cx + 40 * s, height - 24 * s, kInkSecondary);

  // The pin: a shadow, the accent drop and its white eye, the store's name on a card above.
  c.Disc(cx, cy + 6 * s, 14 * s, kInk, 0.2f);
  for (int k = 0; k <= 40; ++k) {
    float t = k / 40.0f;
    c.Disc(cx, cy - 60 * s * t, 6 * s + 24 * s * std::sqrt(t), kAccentPressed);
  }
  c.Disc(cx, cy - 60 * s, 30 * s, kAccent);
  c.Disc(cx, cy - 60 * s, 12 * s, kSurface);
  const int nameSize = int(30 * s);
  float nw = PaintCanvas::Measure(bold, place.name, nameSize);
  float top = cy - 160 * s;
  c.RoundRect(cx - nw / 2 - 24 * s, top + 4 * s, cx + nw / 2 + 24 * s, top + 60 * s, 28 * s, kInk,
              0.15f);
  c.RoundRect(cx - nw / 2 - 24 * s, top, cx + nw / 2 + 24 * s, top + 56 * s, 28 * s, kSurface);
  c.DrawText(bold, place.name, nameSize, cx - nw / 2, top + 39 * s, kInk);
  return c.ToPixels();
}

}  // namespace scooter::content
