#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "engine/events/EventList.h"

namespace engine {
class InputField;
}

namespace scooter {

// Return in a form's field moves to the next field; in the last one it submits the form.
class FormReturnKey : public engine::Component {
  ENGINE_COMPONENT(FormReturnKey)
 public:
  std::vector<engine::Ptr<engine::InputField>> inputs;  // in the order Return walks them
  engine::EventList onSubmit;

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void EditEnded(size_t index);

  std::vector<int> listenerIds_;
  // What the Return of this frame asks for, done after every field has seen the key: the
  // next field would otherwise take the same key press as its own.
  int pending_ = -1;
};

}  // namespace scooter
