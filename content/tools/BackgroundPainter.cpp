#include "content/tools/BackgroundPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace scooter::content {

namespace {

struct Rgb {
  float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Hex(unsigned v) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f};
}
float Smooth(float e0, float e1, float x) {
  float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}
// A cheap, repeatable grain so large flat areas do not band in JPEG.
float Grain(int x, int y) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return ((h >> 16) & 255) / 255.0f - 0.5f;
}

using Shader = std::function<Rgb(float u, float v, float aspect)>;

// u runs 0..1 left to right, v 0..1 top to bottom.
Rgb Skatepark(float u, float v, float aspect) {
  const float horizon = 0.52f;
  if (v < horizon) {
    Rgb sky = Mix(Hex(0x9CCFF0), Hex(0xE6F2FA), v / horizon);
    // A low wall of the park along the horizon, with a coping rail.
    float wallTop = horizon - 0.06f - 0.02f * std::sin(u * 9.0f);
    if (v > wallTop) return Mix(Hex(0xB9BEC3), Hex(0xA3A9AF), (v - wallTop) / 0.08f);
    if (v > wallTop - 0.006f) return Hex(0x8A9097);
    return sky;
  }
  // The concrete floor: lighter far away, joints converging on the vanishing point.
  float depth = (v - horizon) / (1 - horizon);
  Rgb floor = Mix(Hex(0xD4D7DA), Hex(0xB7BCC1), depth);
  float x = (u - 0.5f) * aspect / std::max(depth, 0.02f);
  float joint = std::fabs(x - std::round(x));
  float rowPos = 1.0f / std::max(depth, 0.02f);
  float row = std::fabs(rowPos - std::round(rowPos));
  float line = std::max(1 - Smooth(0.0f, 0.02f, joint),
                        1 - Smooth(0.0f, 0.03f * depth + 0.01f, row * depth));
  return Mix(floor, Hex(0x9EA4AA), line * 0.6f);
}

Rgb Sunset(float u, float v, float) {
  const float horizon = 0.6f;
  if (v < horizon) {
    Rgb sky = v < 0.35f ? Mix(Hex(0x5B4B8A), Hex(0xF08A5D), v / 0.35f)
                        : Mix(Hex(0xF08A5D), Hex(0xF9D29D), (v - 0.35f) / (horizon - 0.35f));
    // The sun low over the horizon.
    float d = std::hypot(u - 0.68f, (v - 0.5f) * 1.8f);
    return Mix(sky, Hex(0xFFF1C9), 1 - Smooth(0.05f, 0.09f, d));
  }
  // A promenade in the evening: warm tarmac fading into the dusk.
  return Mix(Hex(0x7A5A6E), Hex(0x3D3040), (v - horizon) / (1 - horizon));
}

Rgb Studio(float u, float v, float aspect) {
  // A paper sweep: a soft light spot behind the build, darker towards the edges.
  float d = std::hypot((u - 0.5f) * aspect, v - 0.42f);
  Rgb c = Mix(Hex(0xF7F8F9), Hex(0xC9CED3), Smooth(0.1f, 0.95f, d));
  return Mix(c, Hex(0xDADDE0), Smooth(0.55f, 0.75f, v) * 0.5f);
}

Rgb NightStreet(float u, float v, float aspect) {
  const float horizon = 0.55f;
  Rgb c = v < horizon ? Mix(Hex(0x0F1B33), Hex(0x25375C), v / horizon)
                      : Mix(Hex(0x2B3445), Hex(0x151A24), (v - horizon) / (1 - horizon));
  // Street lamps along the road and their glow on the wet ground.
  for (float lx : {0.14f, 0.86f}) {
    float d = std::hypot((u - lx) * aspect, v - 0.3f);
    c = Mix(c, Hex(0xFFD98A), (1 - Smooth(0.0f, 0.13f, d)) * 0.85f);
    if (std::fabs(u - lx) < 0.006f && v > 0.3f && v < horizon) c = Hex(0x4A5568);
    if (v > horizon) {
      float r = std::hypot((u - lx) * aspect * 2.0f, (v - (2 * horizon - 0.3f)) * 0.6f);
      c = Mix(c, Hex(0xC9A86A), (1 - Smooth(0.0f, 0.2f, r)) * 0.35f);
    }
  }
  return c;
}

const Shader* Find(const std::string& id) {
  static const std::vector<std::pair<std::string, Shader>> shaders = {
      {"skatepark", Skatepark}, {"sunset", Sunset}, {"studio", Studio}, {"night", NightStreet}};
  for (auto& [name, s] : shaders)
    if (name == id) return &s;
  return nullptr;
}

}  // namespace

const std::vector<BackgroundPainter::Background>& BackgroundPainter::All() {
  static const std::vector<Background> all = {{"skatepark", "Skatepark"},
                                              {"sunset", "Sunset"},
                                              {"studio", "Studio"},
                                              {"night", "Night street"}};
  return all;
}

engine::PixelBuffer BackgroundPainter::Paint(const std::string& id, int width, int height) {
  engine::PixelBuffer px;
  const Shader* shader = Find(id);
  if (!shader || width <= 0 || height <= 0) return px;
  px.width = width;
  px.height = height;
  px.channels = 3;
  px.data.resize(size_t(width) * height * 3);
  float aspect = float(width) / float(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rows run from the bottom up; the painters think top down.
      Rgb c = (*shader)((x + 0.5f) / width, 1.0f - (y + 0.5f) / height, aspect);
      float g = Grain(x, y) * (1.5f / 255.0f);
      uint8_t* out = px.At(x, y);
      out[0] = uint8_t(std::clamp(c.r + g, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[1] = uint8_t(std::clamp(c.g + g, 0.0f, 1.0f) * 255.0f + 0.5f);
      out[2] = uint8_t(std::clamp(c.b + g, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
  return px;
}

}  // namespace scooter::content
