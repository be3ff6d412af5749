/*
 * Turns marked-up text into one styled entry per character that is kept. Parse walks the text
 * once, holding stacks for colour and size and nesting counts for bold, italic, strike and
 * underline. A recognised tag changes that state and emits nothing; every other character is
 * stored with the state current at that point. ParseColor reads the value of colour tags and also
 * works by itself.
 */
#include "engine/widgets/RichText.h"

#include <string>

namespace engine {

namespace {
int Hex(char32_t c) {
  if (c >= '0' && c <= '9') return int(c - '0');
  if (c >= 'a' && c <= 'f') return int(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return int(c - 'A' + 10);
  return -1;
}
std::u32string_view Unquote(std::u32string_view v) {
  // The length check keeps a lone quote mark from serving as both the opening and the closing one.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}
}  // namespace

bool RichText::ParseColor(std::u32string_view t, Vector4& out) {
  t = Unquote(t);
  if (!t.empty() && t[0] == '#' && (t.size() == 7 || t.size() == 9)) {
    // Alpha stays 1 for the six-digit form. Each digit pair becomes a fraction of 255: 80 is 128 /
    // 255, about 0.5.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (t.size() - 1) / 2; ++i) {
      int hi = Hex(t[1 + 2 * i]), lo = Hex(t[2 + 2 * i]);
      // The result is written only after every pair has parsed, so a bad digit leaves the caller's
      // colour as it was.
      if (hi < 0 || lo < 0) return false;
      c[i] = (hi * 16 + lo) / 255.0f;
    }
    out = Vector4(c[0], c[1], c[2], c[3]);
    return true;
  }
  struct Named {
    const char32_t* name;
    Vector4 c;
  };
  static const Named names[] = {
      {U"black", {0, 0, 0, 1}},         {U"white", {1, 1, 1, 1}},       {U"red", {1, 0, 0, 1}},
      {U"green", {0, 0.5f, 0, 1}},      {U"blue", {0, 0, 1, 1}},        {U"yellow", {1, 1, 0, 1}},
      {U"grey", {0.5f, 0.5f, 0.5f, 1}}, {U"orange", {1, 0.647f, 0, 1}},
  };
  for (auto& n : names)
    if (t == n.name) {
      out = n.c;
      return true;
    }
  return false;
}

std::vector<StyledChar> RichText::Parse(std::u32string_view text, bool rich, Vector4 color,
                                        float size, bool bold, bool italic) {
  std::vector<StyledChar> out;
  out.reserve(text.size());
  // The base entries are never popped, so back() is valid throughout; a surplus closing colour or
  // size tag stays as text.
  std::vector<Vector4> colors{color};
  std::vector<float> sizes{size};
  // Counts rather than flags let tags nest: after two opening b tags, one closing tag leaves bold
  // on. They stop at zero.
  int b = bold ? 1 : 0, i = italic ? 1 : 0, s = 0, u = 0;
  for (size_t k = 0; k < text.size(); ++k) {
    char32_t c = text[k];
    if (rich && c == '<') {
      size_t close = text.find('>', k);
      if (close != std::u32string_view::npos) {
        std::u32string_view tag = text.substr(k + 1, close - k - 1);
        bool known = true;
        if (tag == U"b")
          ++b;
        else if (tag == U"/b")
          b = b > 0 ? b - 1 : 0;
        else if (tag == U"i")
          ++i;
        else if (tag == U"/i")
          i = i > 0 ? i - 1 : 0;
        else if (tag == U"s")
          ++s;
        else if (tag == U"/s")
          s = s > 0 ? s - 1 : 0;
        else if (tag == U"u")
          ++u;
        else if (tag == U"/u")
          u = u > 0 ? u - 1 : 0;
        else if (tag == U"/color" && colors.size() > 1)
          colors.pop_back();
        else if (tag == U"/size" && sizes.size() > 1)
          sizes.pop_back();
        else if (tag.substr(0, 6) == U"color=") {
          Vector4 v;
          if (ParseColor(tag.substr(6), v))
            colors.push_back(v);
          else
            known = false;
        } else if (tag.substr(0, 5) == U"size=") {
          std::u32string_view num = Unquote(tag.substr(5));
          float v = 0;
          bool ok = !num.empty();
          // The digits 20 run through 2 to 20. A non-digit clears ok, and the number is then
          // discarded.
          for (char32_t d : num) {
            if (d < '0' || d > '9') ok = false;
            v = v * 10 + float(d - '0');
          }
          if (ok && v > 0)
            sizes.push_back(v);
          else
            known = false;
        } else {
          known = false;
        }
        if (known) {
          // Lands on the closing bracket; the loop's own increment steps past it.
          k = close;
          continue;
        }
      }
    }
    // An unknown tag gives up only its opening bracket here, so scanning resumes right behind it
    // and a real tag further in is still found.
    out.push_back({c, colors.back(), sizes.back(), b > 0, i > 0, s > 0, u > 0});
  }
  return out;
}

}  // namespace engine
