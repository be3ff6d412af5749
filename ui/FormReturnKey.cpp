/*
 * Listens to onEndEdit of each field and, when Return ended the edit, notes the following index in
 * pending_. LateUpdate then selects that field or invokes onSubmit.
 */
#include "ui/FormReturnKey.h"

#include "engine/core/Input.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/widgets/InputField.h"

namespace scooter {

void FormReturnKey::Fields(engine::FieldVisitor& v) {
  v("inputs", inputs);
  v("onSubmit", onSubmit);
}

void FormReturnKey::OnEnable() {
  listenerIds_.clear();
  for (size_t i = 0; i < inputs.size(); ++i)
    listenerIds_.push_back(inputs[i] ? inputs[i]->onEndEdit.AddListener(
                                           [this, i](const std::string&) { EditEnded(i); })
                                     : 0);
}

void FormReturnKey::OnDisable() {
  for (size_t i = 0; i < inputs.size() && i < listenerIds_.size(); ++i)
    if (inputs[i]) inputs[i]->onEndEdit.RemoveListener(listenerIds_[i]);
  listenerIds_.clear();
  pending_ = -1;
}

void FormReturnKey::EditEnded(size_t index) {
  // An edit also ends when the shopper taps elsewhere or presses Escape.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Return)) return;
  // With three fields, Return in the last (index 2) gives 3, which equals inputs.size() and so
  // means submit.
  pending_ = static_cast<int>(index) + 1;
}

void FormReturnKey::LateUpdate() {
  if (pending_ < 0) return;
  size_t next = static_cast<size_t>(pending_);
  pending_ = -1;
  if (next < inputs.size()) {
    if (inputs[next]) {
      inputs[next]->Select();  // the event system's selection follows, when there is one
      inputs[next]->ActivateInputField();
    }
  } else {
    onSubmit.Invoke();
  }
}

}  // namespace scooter
