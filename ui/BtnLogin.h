#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class InputField;
}

namespace scooter {

// The sign-in form's button: signs in with the typed address and password.
class BtnLogin : public engine::Component {
  ENGINE_COMPONENT(BtnLogin)
 public:
  engine::Ptr<engine::InputField> username;
  engine::Ptr<engine::InputField> password;

  void OnClick();

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
