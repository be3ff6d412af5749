#pragma once

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/core/Task.h"

namespace scooter {

// Finds out at start whether the device has AR and only then shows the controls that enter it.
class ARChecker : public engine::Component {
  ENGINE_COMPONENT(ARChecker)
 public:
  engine::Ptr<engine::Node> arUI;

  void ShowARUI();
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Start() override;

 private:
  engine::Task Check();
};

}  // namespace scooter
