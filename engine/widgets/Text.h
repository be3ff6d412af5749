#pragma once

#include <string>

#include "engine/widgets/Graphic.h"
#include "engine/widgets/TextAnchor.h"
#include "engine/widgets/TextGenerator.h"

namespace engine {

// A text label: font, size, style, alignment, wrapping and overflow, and the rich-text tags
// <color=#RRGGBB>, <b>, <i>, <s>, <u>, <size=N>.
class Text : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  Text() { color = Vector4(0.196f, 0.196f, 0.196f, 1); }

  std::string text;
  std::string font = "DejaVuSans";
  float fontSize = 32;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  float lineSpacing = 1;
  bool richText = true;

  // A caret drawn before character `caretIndex` (an input field sets these; -1 for none).
  int caretIndex = -1;
  Vector4 caretColor{0.196f, 0.196f, 0.196f, 1};
  float caretWidth = 3;

  void SetText(const std::string& t) { text = t; }

  // The layout for the current rectangle at the given pixel scale (cached).
  const TextLayout& Layout(float pixelsPerUnit);
  // The index of the character gap nearest to a local point.
  int CharacterIndexAt(Vector2 local);

  void PopulateMesh(UIMeshBuilder& builder) override;
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  float preferredWidth() const override { return preferredWidth_; }
  float preferredHeight() const override { return preferredHeight_; }

  void Fields(FieldVisitor& v) override;

 private:
  TextSettings Settings(float pixelsPerUnit) const;
  float PixelScaleGuess() const;
  float lastPixelScale_ = 0;  // as last drawn

  TextLayout layout_;
  TextSettings layoutSettings_;
  std::string layoutText_;
  Vector2 layoutExtents_{-1, -1};
  float preferredWidth_ = 0, preferredHeight_ = 0;
  // What the preferred sizes were measured for.
  std::string measuredText_;
  TextSettings measuredSettings_;
  float measuredWidth_ = -1;
  bool heightMeasured_ = false;
};

}  // namespace engine
