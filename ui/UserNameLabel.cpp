/*
 * Polls the signed-in user every frame and mirrors the first name into a text.
 */
#include "ui/UserNameLabel.h"

#include "catalogue/ServerAPI.h"
#include "engine/widgets/Text.h"

namespace scooter {

void UserNameLabel::Update() {
  auto* label = node()->GetComponent<engine::Text>();
  auto* api = ServerAPI::Instance();
  const scooter::LocalUser* user = api ? api->LocalUser() : nullptr;
  if (!label) return;
  const std::string& name = user ? user->First_name() : std::string();
  // Writes only on a difference, so an unchanged name leaves the text untouched.
  if (label->text != name) label->text = name;
}

}  // namespace scooter
