#include "content/tools/BannerPainter.h"

#include "content/tools/PaintCanvas.h"
#include "engine/widgets/Font.h"

namespace scooter::content {

namespace {
using Rgb = PaintCanvas::Rgb;
const Rgb kAccent = PaintCanvas::Hex(0x14B6F0), kAccentPressed = PaintCanvas::Hex(0x0E8FBF),
          kSurface = PaintCanvas::Hex(0xFFFFFF), kInk = PaintCanvas::Hex(0x1B1F23),
          kInkSecondary = PaintCanvas::Hex(0x6B7680), kSaleRed = PaintCanvas::Hex(0xE5484D);
}  // namespace

engine::PixelBuffer BannerPainter::Paint(int width, int height, const Text& text) {
  engine::Font* bold = engine::Font::Styled("DejaVuSans", true, false);
  engine::Font* regular = engine::Font::Get("DejaVuSans");
  if (!bold || !regular) return {};
  PaintCanvas c(width, height);
  const float s = height / 300.0f;  // laid out for 900 x 300

  // The accent field, darker toward the right, with a few rings like wheels rolling past.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      c.Set(x, y, PaintCanvas::Mix(kAccent, kAccentPressed, float(x) / width * 0.9f));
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
  while (headSize > 20 && PaintCanvas::Measure(bold, text.headline, headSize) > room) headSize -= 2;
  c.DrawText(bold, text.headline, headSize, cx0 + 40 * s, cy0 + 40 * s + headSize * 0.9f, kSaleRed);
  int subSize = int(32 * s);
  while (subSize > 10 && PaintCanvas::Measure(regular, text.subline, subSize) > room) --subSize;
  c.DrawText(regular, text.subline, subSize, cx0 + 40 * s, cy1 - 44 * s, kInkSecondary);

  // The badge on the accent field and the word mark under it.
  int badgeSize = int(44 * s);
  float bw = PaintCanvas::Measure(bold, text.badge, badgeSize) + 64 * s;
  float bx = cx1 + (width - cx1 - bw) / 2, by = 70 * s;
  c.RoundRect(bx, by, bx + bw, by + 84 * s, 42 * s, kSaleRed);
  c.DrawText(bold, text.badge, badgeSize, bx + 32 * s, by + 58 * s, kSurface);
  int markSize = int(30 * s);
  float mw = PaintCanvas::Measure(bold, text.mark, markSize);
  c.DrawText(bold, text.mark, markSize, cx1 + (width - cx1 - mw) / 2, height - 56 * s, kSurface);

  return c.ToPixels();
}

}  // namespace scooter::content
