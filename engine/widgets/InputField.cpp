/*
 * Edits a UTF-8 string by decoding it to code points, changing it at the caret and encoding it
 * back. One static pointer names the field in focus, so a single field at a time takes input.
 * Update feeds keys and typed characters to Insert, Backspace and ForwardDelete, which end in
 * Changed; that refreshes the label and then raises the change event. Focus ends through
 * DeactivateInputField, which raises the end event.
 */
#include "engine/widgets/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/PointerEventData.h"
#include "engine/widgets/Text.h"
#include "engine/widgets/Utf8.h"

namespace engine {

namespace {
bool IsAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
}  // namespace

void InputField::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("textComponent", textComponent);
  v("placeholder", placeholder);
  v("text", text_);
  v("contentType", contentType);
  v("lineType", lineType);
  v("characterLimit", characterLimit);
  v("asteriskChar", asteriskChar);
  v("readOnly", readOnly);
  v("caretBlinkRate", caretBlinkRate);
  v("caretWidth", caretWidth);
  v("caretColor", caretColor);
  v("onValueChanged", onValueChanged);
  v("onEndEdit", onEndEdit);
}

void InputField::SetText(const std::string& value) {
  // An equal value raises no event, so a handler that writes the same text back does not loop.
  if (value == text_) return;
  text_ = value;
  // Shorter text would leave the caret past the end, where Insert would use an invalid position.
  // The length counts code points, as the caret does.
  caret_ = std::min(caret_, static_cast<int>(Utf8::Length(text_)));
  Changed(true);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
  // Text set from code goes past characterLimit and Accepts; those apply to typed characters.
  text_ = value;
  caret_ = std::min(caret_, static_cast<int>(Utf8::Length(text_)));
  Changed(false);
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, static_cast<int>(Utf8::Length(text_)));
  blinkStart_ = Time::realtimeSinceStartup();
  UpdateLabel();
}

bool InputField::Accepts(char32_t c, const std::u32string& before, int pos) const {
  // Control characters are refused for each content type, before its own rule is looked at.
  if (c < 0x20 || c == 0x7F) return false;
  switch (contentType) {
    case ContentType::IntegerNumber:
      // A minus is taken once and just at the front: typed into "12" it passes at position 0 and
      // fails at 1.
      return IsDigit(c) || (c == '-' && pos == 0 && before.find(U'-') == std::u32string::npos);
    case ContentType::DecimalNumber:
      return IsDigit(c) || (c == '-' && pos == 0 && before.find(U'-') == std::u32string::npos) ||
             (c == '.' && before.find(U'.') == std::u32string::npos);
    case ContentType::Pin:
      return IsDigit(c);
    case ContentType::Alphanumeric:
      return IsAsciiLetter(c) || IsDigit(c);
    case ContentType::Name:
      // Everything beyond ASCII passes, which lets accented and non-Latin letters through; ASCII
      // digits do not.
      return c > 0x7F || IsAsciiLetter(c) || c == ' ' || c == '\'' || c == '-';
    case ContentType::EmailAddress:
      return IsAsciiLetter(c) || IsDigit(c) ||
             std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.@").find(c) != std::u32string_view::npos;
    default:
      return true;
  }
}

void InputField::Insert(char32_t cp) {
  std::u32string s = Utf8::Decode(text_);
  if (characterLimit > 0 && static_cast<int>(s.size()) >= characterLimit) return;
  // Newline goes round Accepts, which would refuse it as a control character; Update passes one on
  // for MultiLineNewline alone. A refused character leaves text and caret alone and raises no
  // event.
  if (cp != U'\n' && !Accepts(cp, s, caret_)) return;
  s.insert(s.begin() + caret_, cp);
  ++caret_;
  text_ = Utf8::Encode(s);
  Changed(true);
}

void InputField::Backspace() {
  if (caret_ <= 0) return;
  std::u32string s = Utf8::Decode(text_);
  s.erase(s.begin() + caret_ - 1);
  --caret_;
  text_ = Utf8::Encode(s);
  Changed(true);
}

void InputField::ForwardDelete() {
  std::u32string s = Utf8::Decode(text_);
  if (caret_ >= static_cast<int>(s.size())) return;
  s.erase(s.begin() + caret_);
  text_ = Utf8::Encode(s);
  Changed(true);
}

void InputField::Changed(bool notify) {
  // Restarting the blink keeps the caret visible right after an edit.
  blinkStart_ = Time::realtimeSinceStartup();
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (textComponent) {
    if (contentType == ContentType::Password) {
      std::string shown;
      size_t n = Utf8::Length(text_);
      // One mark per code point keeps the caret index in step with the shown text, provided
      // asteriskChar is a single character.
      for (size_t i = 0; i < n; ++i) shown += asteriskChar.empty() ? "*" : asteriskChar;
      textComponent->text = shown;
    } else {
      textComponent->text = text_;
    }
    // Typed markup must appear as typed, or the caret index would no longer match the characters
    // on screen.
    textComponent->richText = false;
    // The caret shows in the first half of each period: a rate of 2 gives 0.25 seconds on and 0.25
    // off. A rate of zero or less keeps it on and skips the division.
    bool blinkOn = caretBlinkRate <= 0 || std::fmod(Time::realtimeSinceStartup() - blinkStart_,
                                                    1.0f / caretBlinkRate) < 0.5f / caretBlinkRate;
    textComponent->caretIndex = isFocused() && blinkOn ? caret_ : -1;
    textComponent->caretColor = caretColor;
    textComponent->caretWidth = caretWidth;
  }
  if (placeholder) placeholder->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (readOnly || !isActiveAndEnabled() || !IsInteractable()) return;
  // The previous field closes first, so its end event comes before this field takes focus.
  if (focused_ && focused_ != this) focused_->DeactivateInputField();
  // A field already in focus keeps its caret; a newly focused one starts at the end of the text.
  if (focused_ == this) return;
  focused_ = this;
  caret_ = static_cast<int>(Utf8::Length(text_));
  blinkStart_ = Time::realtimeSinceStartup();
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  if (focused_ != this) return;
  // Focus is cleared before the event, so a handler that calls this again returns at once, and one
  // that activates another field is not undone.
  focused_ = nullptr;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (!IsInteractable()) return;
  // Read before activation: the click that gives focus leaves the caret at the end, and a later
  // click moves it to the character under the pointer.
  bool wasFocused = isFocused();
  ActivateInputField();
  if (wasFocused && textComponent && textComponent->node())
    SetCaretPosition(textComponent->CharacterIndexAt(
        Vector2(textComponent->node()->worldToLocalMatrix() * Vector4(data.position, 0, 1))));
}

void InputField::OnSelect(PointerEventData& data) {
  Selectable::OnSelect(data);
  ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& data) {
  Selectable::OnDeselect(data);
  DeactivateInputField();
}

void InputField::OnDisable() {
  // The static pointer must not keep naming a disabled field.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!isFocused()) return;
  if (Input::GetKeyDown(KeyCode::Backspace)) Backspace();
  if (Input::GetKeyDown(KeyCode::Delete)) ForwardDelete();
  if (Input::GetKeyDown(KeyCode::LeftArrow)) SetCaretPosition(caret_ - 1);
  if (Input::GetKeyDown(KeyCode::RightArrow)) SetCaretPosition(caret_ + 1);
  if (Input::GetKeyDown(KeyCode::Home)) SetCaretPosition(0);
  // SetCaretPosition clamps this large number to the text length.
  if (Input::GetKeyDown(KeyCode::End)) SetCaretPosition(1 << 30);
  for (char32_t cp : Utf8::Decode(Input::inputString())) {
    // Return or a change handler can end the edit partway; the remaining characters are then
    // dropped.
    if (!isFocused()) break;
    if (cp == '\b') {
      Backspace();
    } else if (cp == '\r' || cp == '\n') {
      if (lineType == LineType::MultiLineNewline)
        Insert('\n');
      else
        DeactivateInputField();
    } else {
      Insert(cp);
    }
  }
  // Covers Return arriving as a key without a newline in the typed text. The focus check stops a
  // second end event when the loop has already closed the field. Escape closes multi-line fields
  // too and keeps the text.
  if (isFocused() && (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Escape))) {
    if (lineType != LineType::MultiLineNewline || Input::GetKeyDown(KeyCode::Escape))
      DeactivateInputField();
  }
  // Runs each focused frame so that the caret blinks without any input.
  UpdateLabel();
}

}  // namespace engine
