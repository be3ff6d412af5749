#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"
#include "engine/widgets/Selectable.h"

namespace engine {

class Graphic;
class Text;

// An editable text. While focused (pressed or selected) it takes the text typed each frame
// (Input::inputString(), from SDL text input) and the editing keys, one change event per
// edit; Return ends a single-line edit, as does selecting something else. Password fields
// show one mark per character.
class InputField : public Selectable {
  ENGINE_COMPONENT(InputField)
 public:
  enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin
  };
  enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

  Ptr<Text> textComponent;
  Ptr<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;  // 0: no limit
  std::string asteriskChar = "*";
  bool readOnly = false;
  float caretBlinkRate = 0.85f;  // blinks per second
  float caretWidth = 3;
  Vector4 caretColor{0.196f, 0.196f, 0.196f, 1};
  EventListOf<std::string> onValueChanged;
  EventListOf<std::string> onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& value);
  void SetTextWithoutNotify(const std::string& value);
  bool isFocused() const { return focused_ == this; }
  // Whether `cp` may be typed into this field after `before` (the content type's rule).
  bool Accepts(char32_t cp, const std::u32string& before, int position) const;
  int caretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  void ActivateInputField();
  void DeactivateInputField();
  // The field being edited; the app starts SDL text input while there is one.
  static InputField* focused() { return focused_; }

  unsigned HandledEvents() const override { return Selectable::HandledEvents() | PointerClick; }
  void OnPointerClick(PointerEventData& data) override;
  void OnSelect(PointerEventData& data) override;
  void OnDeselect(PointerEventData& data) override;

  void Fields(FieldVisitor& v) override;

 protected:
  void Start() override { UpdateLabel(); }
  void Update() override;
  void OnDisable() override;

 private:
  void Insert(char32_t cp);
  void Backspace();
  void ForwardDelete();
  void Changed(bool notify);
  void UpdateLabel();

  std::string text_;
  int caret_ = 0;  // in characters
  float blinkStart_ = 0;
  static inline InputField* focused_ = nullptr;
};

}  // namespace engine
