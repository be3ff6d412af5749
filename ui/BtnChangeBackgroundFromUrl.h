#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace scooter {

// A downloadable background picture in the background chooser.
class BtnChangeBackgroundFromUrl : public engine::Component {
  ENGINE_COMPONENT(BtnChangeBackgroundFromUrl)
 public:
  std::string url;
  engine::Color color{1, 1, 1, 1};  // the camera's clear colour while the picture loads
  bool isActive = false;

  void Activate();
  void Deactivate();
  void OnClick();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;
};

}  // namespace scooter
