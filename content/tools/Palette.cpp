/*
 * Turns a colour name and a kind of surface into a tint with metallic and roughness values, and
 * converts tints between sRGB and linear light. Lookup takes the tint from one shared table, then
 * lets the surface adjust the finish or refuse the name. Tints stay in sRGB until a caller passes
 * them through Linear, as ProductLook does for base colours.
 */
#include "content/tools/Palette.h"

#include <cmath>
#include <map>

namespace scooter::content {
namespace {

using engine::Vector3;

const std::map<std::string, Vector3>& Colours() {
  static const std::map<std::string, Vector3> colours = {
      {"Black", {0.05f, 0.05f, 0.055f}}, {"Raw", {0.78f, 0.78f, 0.79f}},
      {"Chrome", {0.96f, 0.96f, 0.97f}}, {"Neo Chrome", {0.85f, 0.85f, 0.9f}},
      {"Red", {0.78f, 0.08f, 0.09f}},    {"Blue", {0.08f, 0.27f, 0.78f}},
      {"Green", {0.12f, 0.58f, 0.2f}},   {"Purple", {0.42f, 0.16f, 0.68f}},
      {"Gold", {0.86f, 0.66f, 0.23f}},   {"White", {0.92f, 0.92f, 0.92f}},
      {"Pink", {0.93f, 0.38f, 0.62f}},   {"Teal", {0.0f, 0.56f, 0.56f}},
      {"Grey", {0.45f, 0.46f, 0.48f}},   {"Gum", {0.67f, 0.42f, 0.2f}},
      {"Clear", {0.75f, 0.75f, 0.75f}},  {"Woodland", {0.29f, 0.36f, 0.2f}},
      {"Urban", {0.5f, 0.5f, 0.52f}},    {"Desert", {0.76f, 0.64f, 0.45f}},
      {"Sunset", {0.95f, 0.45f, 0.3f}},  {"Ocean", {0.1f, 0.45f, 0.7f}}};
  return colours;
}

}  // namespace

// The match is exact, case included. "Black" gives roughness 0.38 on Metal, but a lighter tint of
// 0.07 on Urethane and 0.06 on Rubber.
std::optional<Palette::Finish> Palette::Lookup(const std::string& colour, Surface surface) {
  auto it = Colours().find(colour);
  if (it == Colours().end()) return std::nullopt;
  Finish f;
  f.srgb = it->second;
  switch (surface) {
    case Surface::Metal:
      if (colour == "Raw") {
        f.metallic = 1.0f;
        f.roughness = 0.32f;
      } else if (colour == "Chrome") {
        f.metallic = 1.0f;
        f.roughness = 0.06f;
      } else if (colour == "Neo Chrome") {
        f.metallic = 1.0f;
        f.roughness = 0.12f;
        f.neoChrome = true;
        // White leaves the oil-slick texture untinted, since a base colour multiplies its texture.
        f.srgb = Vector3(1.0f);
      } else if (colour == "White") {
        f.metallic = 0.0f;  // powder coat
        f.roughness = 0.4f;
      } else {
        f.metallic = 0.75f;  // anodised
        f.roughness = colour == "Black" ? 0.38f : 0.3f;
      }
      return f;
    case Surface::Urethane:
      if (colour == "Raw" || colour == "Chrome" || colour == "Neo Chrome") return std::nullopt;
      f.metallic = 0;
      f.roughness = 0.62f;
      if (colour == "Black") f.srgb = Vector3(0.07f);
      return f;
    case Surface::Rubber:
      f.metallic = 0;
      f.roughness = 0.88f;
      if (colour == "Black") f.srgb = Vector3(0.06f);
      return f;
    // Print keeps the Finish defaults, metallic 0 and roughness 0.5, under the table's tint.
    case Surface::Print:
      return f;
  }
  return std::nullopt;
}

// Works channel by channel and leaves alpha to the caller: 0.5 becomes about 0.214.
Vector3 Palette::Linear(const Vector3& srgb) {
  auto one = [](float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  return Vector3(one(srgb.r), one(srgb.g), one(srgb.b));
}

// The inverse of Linear: 0.214 comes back as about 0.5. Nothing is clamped.
Vector3 Palette::Srgb(const Vector3& linear) {
  auto one = [](float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
  };
  return Vector3(one(linear.r), one(linear.g), one(linear.b));
}

}  // namespace scooter::content
