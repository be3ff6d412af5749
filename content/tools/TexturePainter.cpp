/*
 * Paints each picture pixel by pixel from plain arithmetic, with no state kept between calls. Hash
 * gives a repeatable value for a lattice point, Noise blends four of them, and Fbm sums four
 * layers of Noise for the oil-slick and the camouflage. Griptape checks its colour names, picks a
 * base colour per pixel by pattern, then sends it through Gritty, which Grit also uses.
 */
#include "content/tools/TexturePainter.h"

#include <algorithm>
#include <cmath>

#include "content/tools/Palette.h"

namespace scooter::content {
namespace {

using engine::Vector3;
using engine::Vector4;

constexpr float kPi = 3.14159265358979f;

// Eases t with zero slope at 0 and 1, which hides the lattice lines in Noise; it expects t in [0,
// 1].
float Smooth(float t) { return t * t * (3 - 2 * t); }

// Four layers, each about twice as fine and half as strong as the last. The weights 0.5, 0.25,
// 0.125 and 0.0625 add up to 0.9375, and dividing by that sum brings the result back to [0, 1].
float Fbm(float x, float y, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int o = 0; o < 4; ++o) {
    sum += amp * TexturePainter::Noise(x, y, seed + o * 17);
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

Vector3 Print(const std::string& colour) {
  auto f = Palette::Lookup(colour, Palette::Surface::Print);
  return f ? f->srgb : Vector3(0.5f);
}

// Grit: every pixel a little lighter or darker, like sand on tape.
Vector3 Gritty(const Vector3& c, int x, int y, int seed) {
  float n = TexturePainter::Hash(x, y, seed);
  float m = 0.82f + 0.3f * n;
  if (n > 0.985f) m = 1.5f;  // the odd bright grain
  // The small added term gives grain even to pure black, which scaling would leave flat. The clamp
  // catches a bright grain on a light colour, such as 0.9 * 1.5 = 1.35.
  return glm::clamp(c * m + Vector3(0.015f) * n, Vector3(0), Vector3(1));
}

Vector3 Hsv(float h, float s, float v) {
  // Hue counts in turns and wraps, so 1.25 is the same as 0.25; NeoChrome relies on this, as its
  // hue runs past 1. Hue 0 gives k = (1, 0, 0), red.
  h = h - std::floor(h);
  Vector3 k = glm::clamp(glm::abs(glm::mod(Vector3(h * 6) + Vector3(0, 4, 2), 6.0f) - 3.0f) - 1.0f,
                         0.0f, 1.0f);
  return v * glm::mix(Vector3(1), k, s);
}

// Distance to the nearest hexagon edge on a honeycomb of cell size `r`.
float HexEdge(float x, float y, float r) {
  const float sq3 = 1.7320508f;
  float w = r * sq3, h = r * 1.5f;
  float bestD = 1e9f, secondD = 1e9f;
  int row = static_cast<int>(std::floor(y / h));
  // The nearest centre can lie in a neighbouring row or column, so a 3 by 3 block is searched. Odd
  // rows sit half a cell to the side.
  for (int j = row - 1; j <= row + 1; ++j) {
    float off = (j & 1) ? w * 0.5f : 0;
    int col = static_cast<int>(std::floor((x - off) / w));
    for (int i = col - 1; i <= col + 1; ++i) {
      float cx = i * w + off, cy = j * h;
      float d = std::hypot(x - cx, y - cy);
      if (d < bestD) {
        secondD = bestD;
        bestD = d;
      } else if (d < secondD) {
        secondD = d;
      }
    }
  }
  // On an edge the two nearest centres are equally far away, which gives 0. At a centre the result
  // is w / 2, about 0.87 * r.
  return (secondD - bestD) * 0.5f;
}

// A stylised moth: two pairs of wings and a body, 1 inside, 0 outside.
float Moth(float u, float v) {
  auto ellipse = [](float x, float y, float cx, float cy, float rx, float ry, float a) {
    float c = std::cos(a), s = std::sin(a);
    float dx = x - cx, dy = y - cy;
    float px = (dx * c + dy * s) / rx, py = (-dx * s + dy * c) / ry;
    return px * px + py * py <= 1.0f;
  };
  float x = std::abs(u);  // mirror about the body
  bool wing = ellipse(x, v, 0.28f, -0.18f, 0.3f, 0.18f, -0.5f) ||
              ellipse(x, v, 0.22f, 0.18f, 0.2f, 0.13f, 0.6f);
  bool body = ellipse(u, v, 0, 0, 0.05f, 0.32f, 0);
  bool hole = ellipse(x, v, 0.33f, -0.2f, 0.07f, 0.05f, 0);
  // The holes are cut from the wings only; the body is drawn whole.
  return ((wing && !hole) || body) ? 1.0f : 0.0f;
}

}  // namespace

float TexturePainter::Hash(int x, int y, int seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine
  // here; signed overflow would be undefined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result covers 0 to 1 with both ends included.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float TexturePainter::Noise(float x, float y, int seed) {
  // floor, not a plain cast, keeps the cells even below zero: -0.5 belongs to cell -1, not to cell
  // 0.
  int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
  float fx = Smooth(x - static_cast<float>(xi)), fy = Smooth(y - static_cast<float>(yi));
  float a = Hash(xi, yi, seed), b = Hash(xi + 1, yi, seed);
  float c = Hash(xi, yi + 1, seed), d = Hash(xi + 1, yi + 1, seed);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

TextureImage TexturePainter::Grit(int size) {
  TextureImage img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      img.Set(x, y, Vector4(Gritty(Vector3(0.07f), x, y, 5), 1));
    }
  }
  return img;
}

TextureImage TexturePainter::NeoChrome(int size) {
  TextureImage img(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / static_cast<float>(size);
      float v = static_cast<float>(y) / static_cast<float>(size);
      // Oil-slick bands, bent by noise, running across the part.
      float warp = Fbm(u * 3, v * 3, 11) * 1.6f;
      float h = u * 0.9f + v * 0.6f + warp;
      Vector3 c = Hsv(h, 0.75f, 0.95f);
      img.Set(x, y, Vector4(c, 1));
    }
  }
  return img;
}

TextureImage TexturePainter::ShadowBlob(int size) {
  TextureImage img(size, size, Vector4(0, 0, 0, 0));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps the blob symmetric: with size 2 the columns fall at -0.5
      // and 0.5.
      float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
      float d = std::min(1.0f, std::hypot(dx, dy));
      // The distance is capped at 1, so the corners end fully transparent. Halfway out, d = 0.5
      // gives f = 0.5 and an alpha of 0.25.
      float f = 1 - Smooth(d);
      img.Set(x, y, Vector4(0, 0, 0, f * f));
    }
  }
  return img;
}

bool TexturePainter::Griptape(const std::string& pattern, const std::string& colour,
                              const std::string& second, TextureImage& img) {
  const int w = img.width(), h = img.height();
  const Vector3 black(0.07f), white(0.9f);
  const Vector3 c = Print(colour);
  const Vector3 c2 = second.empty() ? white : Print(second);
  auto known = [](const std::string& name) {
    return Palette::Lookup(name, Palette::Surface::Print).has_value();
  };
  // This runs before any pixel is set, so a refused colour leaves the image untouched and the grey
  // fallback of Print never reaches a picture.
  if (!known(colour) || (!second.empty() && !known(second))) return false;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);

  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // u across the deck in [-1, 1], t along it from tail (0) to nose (1); px in pixels.
      float u = (static_cast<float>(x) + 0.5f) / fw * 2 - 1;
      float t = (static_cast<float>(y) + 0.5f) / fh;
      float px = static_cast<float>(x), py = static_cast<float>(y);
      Vector3 base = black;
      float alpha = 1;
      if (pattern == "Solid") {
        base = colour == "Black" ? black : c;
      } else if (pattern == "Logo") {
        bool light = colour == "White";
        base = light ? white : black;
        float s = fw * 0.9f;
        // Both axes are divided by the width, so the moth keeps its shape on a long deck.
        if (Moth((px - fw / 2) / s * 2, (py - fh * 0.5f) / s * 2) > 0) base = light ? black : white;
      } else if (pattern == "Hex") {
        float e = HexEdge(px, py, fw * 0.14f);
        // The limit is in pixels on each side of an edge, so lines are about 4.4 pixels wide at
        // any image size.
        base = e < 2.2f ? c : black;
      } else if (pattern == "Camo") {
        float n = Fbm(px / 48, py / 48, 23);
        static const Vector3 woodland[4] = {
            {0.16f, 0.2f, 0.1f}, {0.29f, 0.36f, 0.2f}, {0.42f, 0.33f, 0.2f}, {0.08f, 0.08f, 0.06f}};
        static const Vector3 desert[4] = {{0.62f, 0.5f, 0.34f},
                                          {0.76f, 0.64f, 0.45f},
                                          {0.5f, 0.38f, 0.25f},
                                          {0.85f, 0.78f, 0.6f}};
        static const Vector3 urban[4] = {
            {0.3f, 0.3f, 0.32f}, {0.5f, 0.5f, 0.52f}, {0.15f, 0.15f, 0.16f}, {0.72f, 0.72f, 0.74f}};
        // Any other accepted colour name gets the urban tones.
        const Vector3* tones = colour == "Woodland" ? woodland
                               : colour == "Desert" ? desert
                                                    : urban;
        // The averaged noise gathers around the middle, so the limits sit close together there; n
        // = 0.55 picks the third tone.
        base = tones[n < 0.42f ? 0 : n < 0.52f ? 1 : n < 0.62f ? 2 : 3];
      } else if (pattern == "Gradient") {
        Vector3 from = colour == "Sunset" ? Vector3(0.93f, 0.3f, 0.55f) : Vector3(0.0f, 0.6f, 0.6f);
        Vector3 to = colour == "Sunset" ? Vector3(0.98f, 0.72f, 0.2f) : Vector3(0.05f, 0.2f, 0.6f);
        base = glm::mix(from, to, Smooth(t));
      } else if (pattern == "Checker") {
        // At least 1, because a picture under 6 pixels wide would otherwise divide by zero below.
        int cell = std::max(1, w / 6);
        bool odd = ((x / cell) + (y / cell)) & 1;
        base = odd ? (colour == "Black" ? black : c) : c2;
      } else if (pattern == "Clear") {
        base = Vector3(0.55f);
        alpha = 0.35f;
      } else if (pattern == "Stripes") {
        float a = std::abs(u);
        base = (a > 0.12f && a < 0.3f) ? c : (a > 0.36f && a < 0.42f ? white : black);
      } else if (pattern == "Diamond") {
        // Raised lozenges of a tread plate, in rows at alternating angles.
        float cell = fw / 5;
        int row = static_cast<int>(py / cell), col = static_cast<int>(px / cell);
        float lx = std::fmod(px, cell) / cell - 0.5f, ly = std::fmod(py, cell) / cell - 0.5f;
        float ang = ((row + col) & 1) ? 0.785f : -0.785f;
        float rx = lx * std::cos(ang) - ly * std::sin(ang),
              ry = lx * std::sin(ang) + ly * std::cos(ang);
        // An ellipse with half axes of 0.4 and about 0.08 of a cell, turned 45 degrees one way or
        // the other like the squares of a chessboard.
        bool raised = (rx * rx) / 0.16f + (ry * ry) / 0.006f < 1;
        base = raised ? Vector3(0.85f) : Vector3(0.55f, 0.56f, 0.58f);
      } else if (pattern == "Waves") {
        float phase = py / fw * 2 * kPi * 1.5f + std::sin(u * 3) * 0.8f;
        float band = std::sin(phase + u * 2.5f);
        // The crest of the wave takes the colour and a thin white rim follows where the band is
        // between 0.6 and 0.75.
        base = band > 0.75f ? c : (band > 0.6f ? white : black);
      } else if (pattern == "Dots") {
        float cell = fw / 4;
        int row = static_cast<int>(py / cell);
        float off = (row & 1) ? cell / 2 : 0;
        float lx = std::fmod(px + off, cell) - cell / 2, ly = std::fmod(py, cell) - cell / 2;
        base = std::hypot(lx, ly) < cell * 0.28f ? c2 : c;
      } else {
        // Reached at the first pixel, before any Set, so an unknown pattern changes nothing
        // either.
        return false;
      }
      img.Set(x, y, Vector4(Gritty(base, x, y, 9), alpha));
    }
  }
  return true;
}

}  // namespace scooter::content
