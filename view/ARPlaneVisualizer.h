#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/device/ARPlaneManager.h"

namespace engine {
class Material;
}

namespace scooter {

// Draws the surfaces the AR session has found as a faint grid, so the shopper sees where the
// build can stand (on the desktop's simulated floor as on a phone's camera picture).
class ARPlaneVisualizer : public engine::Component {
  ENGINE_COMPONENT(ARPlaneVisualizer)
 public:
  engine::Ptr<engine::ARPlaneManager> planeManager;
  float cellSize = 0.25f;  // metres between grid lines

  int planeCount() const { return static_cast<int>(shown_.size()); }
  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  void Show(const engine::ARPlane& plane);
  std::vector<std::string> shown_;
  std::shared_ptr<engine::Material> material_;
};

}  // namespace scooter
