#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/Ptr.h"
#include "engine/device/ARRaycastHit.h"
#include "engine/device/ARRaycastManager.h"

namespace scooter {

// Switches between the normal 3D view and the AR view, in which the build root stands on a
// detected surface: it follows the screen centre until a tap fixes it, and two fingers twist it.
class ARManager : public engine::Component {
  ENGINE_COMPONENT(ARManager)
 public:
  static ARManager* Instance() { return mInstance; }
  ARManager();
  ~ARManager() override;

  engine::Ptr<engine::Node> tapToPlaceImage;
  std::vector<engine::Ptr<engine::Node>> arUI;
  std::vector<engine::Ptr<engine::Node>> normalUI;
  std::vector<engine::Ptr<engine::Node>> normalObjects;
  std::vector<engine::Ptr<engine::Node>> arObjects;
  engine::Ptr<engine::Node> movableObject;  // the build root, handed over by the assembly
  engine::Ptr<engine::ARRaycastManager> raycastManager;
  bool arMode = false;
  bool moveMode = false;
  std::vector<engine::ARRaycastHit> hitResults;
  engine::Vector2 t0InitPos{0, 0};
  engine::Vector2 t1InitPos{0, 0};

  void SwitchToARMode();
  void SwitchToNormalMode();
  void BtnChangePosition() { moveMode = true; }
  // Stands the build on the surface under a screen point (pixels), a quarter turn from the
  // camera's heading; nothing changes when no surface is there.
  void PlaceObj(const engine::Vector2& screenPos);
  void UpdateRotation();

  void Fields(engine::FieldVisitor& v) override;

 protected:
  void Update() override;

 private:
  static inline ARManager* mInstance = nullptr;
};

}  // namespace scooter
