#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace scooter {

// The account screen: the signed-in user's name and address, and the form that changes the
// names and the password.
class UserInfoPanel : public engine::Component {
  ENGINE_COMPONENT(UserInfoPanel)
 public:
  engine::Ptr<engine::Text> fullNamePreviewText;
  engine::Ptr<engine::Text> emailPreviewText;
  engine::Ptr<engine::InputField> inputFirstName;
  engine::Ptr<engine::InputField> inputLastName;
  engine::Ptr<engine::InputField> inputCurrentPass;
  engine::Ptr<engine::InputField> inputNewPass1;
  engine::Ptr<engine::InputField> inputNewPass2;
  engine::Ptr<engine::Node> infoPanel;
  engine::Ptr<engine::Node> updatePanel;

  void UpdateAcc();
  void OnUserUpdated(const std::string& msg);
  void OnUpdateFailed(const std::string& msg);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  // Filled from the signed-in user each time the panel is shown.
  void OnEnable() override;

 private:
  void Fill();
};

}  // namespace scooter
