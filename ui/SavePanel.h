#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class InputField;
}

namespace scooter {

class UIColorState;

// The save panel offered after a finished build: a name and a save button that takes
// touches only once the name is long enough.
class SavePanel : public engine::Component {
  ENGINE_COMPONENT(SavePanel)
 public:
  engine::Ptr<engine::InputField> inputField;
  engine::Ptr<UIColorState> btn;
  engine::Ptr<UIColorState> btnText;

  void UpdateButtonState();
  void OnSaveButtonClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void OnEnable() override { UpdateButtonState(); }
};

}  // namespace scooter
