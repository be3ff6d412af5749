#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"
#include "ui/LanguageCode.h"

namespace engine {
class Text;
}

namespace scooter {

// On a text label: shows the text of `key` in the shopper's language, and follows each change
// of language while it is shown.
class TMPLocalizer : public engine::Component {
  ENGINE_COMPONENT(TMPLocalizer)
 public:
  std::string key;
  engine::Ptr<engine::Text> text;  // the label on this node, looked up at start
  // Filled into the text's "{0}", "{1}"... (a price, a code) by the code that sets the key.
  std::vector<std::string> args;

  void UpdateText(LanguageCode lang);
  void OnLanduageChanged(LanguageCode sl) { UpdateText(sl); }
  void InitComponent();

  // Shows `key` (with `args`) on a label from now on, in every language; a label without a
  // localizer gets one. When the table lacks the key, the label shows `english` instead (the
  // text with its values filled in) rather than going blank.
  static void SetKey(engine::Text* label, const std::string& key, const std::string& english,
                     std::vector<std::string> args = {});
  // Shows data (a name, a code) that no language changes on a label that may be localized.
  static void SetPlainText(engine::Text* label, const std::string& text);
  // `text` with each "{i}" replaced by `args[i]`.
  static std::string Format(std::string text, const std::vector<std::string>& args);
  // The word key made from an English word or name: lower case, "_" for anything but a letter
  // or digit ("Complete Scooters" gives "complete_scooters").
  static std::string WordKey(const std::string& english);
  // The text of `key` in the shopper's language; empty when the table lacks it.
  static std::string Translate(const std::string& key);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { InitComponent(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

}  // namespace scooter
