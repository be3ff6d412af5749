/*
 * The text of the input field decides whether the button and its label are active, and on a click
 * the same text goes to UIManager as the name to save. The length rule lives in UpdateButtonState;
 * the click handler passes on the text as it finds it.
 */
#include "ui/SavePanel.h"

#include "engine/device/Analytics.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/text/TextEncoding.h"
#include "engine/widgets/InputField.h"
#include "ui/UIColorState.h"
#include "ui/UIManager.h"

namespace scooter {

void SavePanel::Fields(engine::FieldVisitor& v) {
  v("inputField", inputField);
  v("btn", btn);
  v("btnText", btnText);
}

void SavePanel::UpdateButtonState() {
  std::string name = inputField ? inputField->text() : std::string();
  // Counts code points, not bytes: "éé" takes four bytes in UTF-8 but counts as two, so it is
  // still too short. A missing field counts as an empty name.
  bool active = engine::TextEncoding::Utf8ToUtf32(name).size() > 2;
  if (btn) btn->SetActive(active);
  if (btnText) btnText->SetActive(active);
}

void SavePanel::OnSaveButtonClick() {
  if (auto* ui = UIManager::Instance())
    ui->BtnSaveConfiguration3(inputField ? inputField->text() : "");
  engine::Analytics::LogEvent("save_configuration");
}

}  // namespace scooter
