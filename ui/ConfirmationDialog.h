#pragma once

#include <functional>

#include "engine/core/Component.h"

namespace scooter {

// A question with two answers; the code that shows it sets what each answer does.
class ConfirmationDialog : public engine::Component {
  ENGINE_COMPONENT(ConfirmationDialog)
 public:
  bool hideAfterSelection = true;
  std::function<void()> onOkPressed;
  std::function<void()> onAlternativePressed;

  void Show();
  // Called by the dialog's two buttons.
  void OnOk();
  void OnAlt();

  void Fields(engine::FieldVisitor& v) override;

 private:
  void Answer(const std::function<void()>& action);
};

}  // namespace scooter
