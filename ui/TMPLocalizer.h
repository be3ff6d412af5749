#pragma once

#include <string>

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

  void UpdateText(LanguageCode lang);
  void OnLanduageChanged(LanguageCode sl) { UpdateText(sl); }
  void InitComponent();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override { InitComponent(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  int listener_ = 0;
};

}  // namespace scooter
