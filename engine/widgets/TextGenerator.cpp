/*
 * Places styled characters as coloured quads and caret positions. Generate picks glyphs, breaks
 * the characters into lines, drops lines that do not fit if asked to, then walks the kept lines to
 * emit glyphs, underlines, strike-throughs and carets. The work is done in screen pixels, with y
 * falling from the top of the box, and values are divided by the pixel scale as they are written
 * to the result. The parsed characters, their placed glyphs and the carets share one index.
 */
#include "engine/widgets/TextGenerator.h"

#include <algorithm>
#include <cmath>

#include "engine/widgets/Font.h"
#include "engine/widgets/GlyphAtlas.h"
#include "engine/widgets/RichText.h"

namespace engine {

namespace {

// One character with its font chosen, at the same index as in the parsed text. A newline has no
// glyph and no advance.
struct Placed {
  const Font::Glyph* glyph;
  float advance;  // pixels
  const Font::Metrics* metrics;
  Vector4 color;
  bool strike, underline, newline;
};

struct Line {
  int begin, end;  // characters [begin, end)
  float width;     // pixels, without trailing spaces
  float ascender, descender, height;
};

bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

}  // namespace

TextLayout TextGenerator::Generate(std::u32string_view text, const TextSettings& s,
                                   Vector2 extents) {
  TextLayout out;
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1;
  auto chars = RichText::Parse(text, s.richText, s.color, s.fontSize, s.bold, s.italic);
  Font* base = Font::Get(s.font);
  if (!base && !Font::Fallbacks().empty()) base = Font::Fallbacks()[0];
  // Without a font the result has no carets either, so callers have to allow for an empty list.
  if (!base) return out;
  int basePx = std::max(1, static_cast<int>(std::lround(s.fontSize * ppu)));
  const Font::Metrics* baseMetrics = &base->GetMetrics(basePx);

  std::vector<Placed> placed;
  placed.reserve(chars.size());
  for (auto& c : chars) {
    int px = std::max(1, static_cast<int>(std::lround(c.size * ppu)));
    Font* font = Font::Styled(s.font, c.bold, c.italic);
    if (!font) font = base;
    Placed p{nullptr, 0, &font->GetMetrics(px), c.color, c.strike, c.underline, c.cp == '\n'};
    if (!p.newline) {
      char32_t cp = c.cp == '\t' ? U' ' : c.cp;
      const Font::Glyph* g = font->GetGlyph(cp, px);
      // Fallback fonts are tried in order at the same pixel size, and the missing-glyph picture
      // comes last.
      for (Font* f : Font::Fallbacks()) {
        if (g) break;
        g = f->GetGlyph(cp, px);
      }
      if (!g) g = font->MissingGlyph(px);
      p.glyph = g;
      p.advance = g->advance * (c.cp == '\t' ? 4 : 1);
    }
    placed.push_back(p);
  }

  // Line breaking.
  float maxWidth = s.wrap ? extents.x * ppu : 1e30f;
  std::vector<Line> lines;
  int n = static_cast<int>(placed.size());
  int start = 0;
  // The loop also runs with start == n, so empty text gives one line and a trailing newline gives
  // an empty last line.
  while (start <= n) {
    float pen = 0;
    int i = start, lastBreak = -1;
    for (; i < n; ++i) {
      if (placed[i].newline) break;
      if (IsSpace(chars[i].cp)) {
        lastBreak = i;
        pen += placed[i].advance;
        continue;
      }
      // The check on i lets a line's first character through however narrow the box is, so the
      // loop moves on. With a limit of 40 and advances of 10, "ab cd" overflows at d, goes back to
      // the space and yields "ab" and "cd".
      if (pen + placed[i].advance > maxWidth + 0.5f && i > start) {
        if (lastBreak >= start) {
          i = lastBreak;  // the space ends the line and is not drawn on the next one
        }
        break;
      }
      pen += placed[i].advance;
    }
    Line line{start, i, 0, 0, 0, 0};
    float w = 0, trimmed = 0;
    for (int k = start; k < i; ++k) {
      w += placed[k].advance;
      // Trailing spaces would shift centred and right-aligned lines, so they do not count in the
      // width.
      if (!IsSpace(chars[k].cp)) trimmed = w;
    }
    line.width = trimmed;
    const Font::Metrics* m0 = baseMetrics;
    line.ascender = m0->ascender;
    line.descender = m0->descender;
    line.height = m0->lineHeight;
    for (int k = start; k < i; ++k) {
      line.ascender = std::max(line.ascender, placed[k].metrics->ascender);
      line.descender = std::min(line.descender, placed[k].metrics->descender);
      line.height = std::max(line.height, placed[k].metrics->lineHeight);
    }
    line.height *= s.lineSpacing;
    lines.push_back(line);
    if (i >= n) break;
    // Skip the newline or the breaking space.
    start = (placed[i].newline || IsSpace(chars[i].cp)) ? i + 1 : i;
    if (start > n) break;
    if (start == n && !placed[i].newline) break;
  }

  // Vertical truncation and alignment.
  float boxHeight = extents.y * ppu;
  if (s.truncate) {
    float total = 0;
    size_t keep = 0;
    for (; keep < lines.size(); ++keep) {
      // A line is kept whole or not at all: with a box of 100 and lines of 40, the third would
      // reach 120, so two stay.
      if (total + lines[keep].height > boxHeight + 1.0f) break;
      total += lines[keep].height;
    }
    if (keep < lines.size()) lines.resize(keep);
  }
  float totalHeight = 0, maxLine = 0;
  for (auto& l : lines) {
    totalHeight += l.height;
    maxLine = std::max(maxLine, l.width);
  }
  int a = static_cast<int>(s.alignment);
  // MiddleRight is 5: 5 % 3 = 2 gives 1 across and 5 / 3 = 1 gives 0.5 down, so half the spare
  // height goes above the text.
  float alignX = (a % 3) * 0.5f, alignY = (a / 3) * 0.5f;
  float top = -std::round((boxHeight - totalHeight) * alignY);

  out.caret.assign(n + 1, Vector2(0, 0));
  out.caretHeight.assign(n + 1, baseMetrics->lineHeight / ppu);
  Vector2 white = GlyphAtlas::Instance().whiteUV();
  GlyphAtlasPage* whitePage = GlyphAtlas::Instance().whitePage();
  auto addLine = [&](float x0, float x1, float y, float thickness, Vector4 color) {
    UIRect r(x0 / ppu, y / ppu, (x1 - x0) / ppu, thickness / ppu);
    out.quads.push_back({r, Vector4(white, white), color, whitePage});
  };

  float y = top;
  int shownEnd = lines.empty() ? 0 : lines.back().end;
  for (auto& l : lines) {
    float baseline = std::round(y - l.ascender);
    float pen = std::round((extents.x * ppu - l.width) * alignX);
    float decoStart[2] = {0, 0};
    bool decoOn[2] = {false, false};
    Vector4 decoColor[2];
    // The pass at l.end draws no glyph; it closes underline and strike-through spans still open at
    // the line's end.
    for (int k = l.begin; k <= l.end && k <= n; ++k) {
      if (k < n) {
        out.caret[k] = Vector2(pen / ppu, (baseline + l.descender) / ppu);
        out.caretHeight[k] = (l.ascender - l.descender) / ppu;
      }
      // Underline (0) and strike-through (1) spans end where the style changes.
      for (int d = 0; d < 2; ++d) {
        bool on = k < l.end && (d == 0 ? placed[k].underline : placed[k].strike);
        Vector4 col = k < l.end ? placed[k].color : Vector4(0);
        if (decoOn[d] && (!on || col != decoColor[d])) {
          const Font::Metrics* m = baseMetrics;
          float thick = m->underlineThickness;
          float yy = d == 0 ? baseline + std::round(m->underlinePosition) - thick * 0.5f
                            : baseline + std::round(m->ascender * 0.3f) - thick * 0.5f;
          addLine(decoStart[d], pen, std::round(yy), thick, decoColor[d]);
          decoOn[d] = false;
        }
        if (on && !decoOn[d]) {
          decoOn[d] = true;
          decoStart[d] = pen;
          decoColor[d] = col;
        }
      }
      if (k == l.end) break;
      const Placed& p = placed[k];
      if (p.glyph && p.glyph->page && !IsSpace(chars[k].cp)) {
        float gx = std::round(pen) + p.glyph->left;
        float gy = baseline + p.glyph->top - p.glyph->height;
        UIRect r(gx / ppu, gy / ppu, p.glyph->width / ppu, p.glyph->height / ppu);
        out.quads.push_back({r, p.glyph->uv, p.color, p.glyph->page});
      }
      // The pen keeps its fraction and just the drawn position is rounded, so rounding errors do
      // not add up along a line.
      pen += p.advance;
    }
    // When a word is split across lines, l.end is also the next line's first character, and the
    // next pass moves that caret to the new line's start.
    if (l.end <= n) {
      out.caret[l.end] = Vector2(pen / ppu, (baseline + l.descender) / ppu);
      out.caretHeight[l.end] = (l.ascender - l.descender) / ppu;
    }
    y -= l.height;
  }
  // Characters cut off by truncation keep their caret at the end of the last shown line.
  for (int k = shownEnd + 1; k <= n; ++k) out.caret[k] = out.caret[shownEnd];
  // Only truncation can leave no lines, when the first is too tall for the box. The carets then
  // stand where an empty line would be aligned.
  if (lines.empty()) {
    float pen = std::round((extents.x * ppu) * alignX);
    float baseline = std::round(top - baseMetrics->ascender);
    for (auto& c : out.caret) c = Vector2(pen / ppu, (baseline + baseMetrics->descender) / ppu);
  }
  out.lineCount = static_cast<int>(lines.size());
  out.width = maxLine / ppu;
  out.height = totalHeight / ppu;
  return out;
}

}  // namespace engine
