/*
 * Declares the form's fields, its messages and the two handlers that OnClick passes along with the
 * request.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace scooter {

// The registration form's button: checks the input, then creates the account.
class BtnCreateAccount : public engine::Component {
  ENGINE_COMPONENT(BtnCreateAccount)
 public:
  // OnClick tests for these in the order they stand here: email, then passwords, then checkboxes.
  static inline const std::string INVALID_EMAIL_MSG = "Email seems to be invalid";
  static inline const std::string INVALID_PASS_MSG = "Passwords do not match";
  static inline const std::string CHECKBOXES_MSG = "Please check both checkboxes";

  engine::Ptr<engine::InputField> firstName;
  engine::Ptr<engine::InputField> email;
  engine::Ptr<engine::InputField> password;
  engine::Ptr<engine::InputField> password2;
  // Both toggles must be set and on, or no request goes out.
  engine::Ptr<engine::Toggle> toggleNotRobot;
  engine::Ptr<engine::Toggle> toggleTerms;

  void OnClick();
  // The request's callbacks reach these through a checked pointer, so they run only while the
  // button still exists.
  void RegisterUserSuccessful(const std::string& msg);
  void RegisterUserFailed(const std::string& msg);

  void Fields(engine::FieldVisitor& v) override;
};

}  // namespace scooter
