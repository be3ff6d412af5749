#pragma once

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace scooter {

// One plain-colour background in the background chooser: the stage behind the build takes its
// colour, and its child "Img_Active" marks it as the chosen one.
class BtnChangeBackground : public engine::Component {
  ENGINE_COMPONENT(BtnChangeBackground)
 public:
  engine::Color color{1, 1, 1, 1};
  bool isActive = false;

  // Deactivates every background button beside it, activates this one.
  void OnClick();
  void Activate();
  void Deactivate();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
