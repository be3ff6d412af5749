#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ptr.h"

namespace scooter {

class GameEvent;
class LanguageVariable;
class LocalizationData;

// On the language drop-down: its options are the table's languages in order; picking one
// shares it and raises the language-change channel.
class LanguageDropdown : public engine::Component {
  ENGINE_COMPONENT(LanguageDropdown)
 public:
  engine::Ptr<LocalizationData> localizationData;
  engine::Ptr<LanguageVariable> languageVariable;
  engine::Ptr<GameEvent> languageChanged;

  void OnValueChanged(int option);

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
