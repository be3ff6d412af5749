#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/device/ARPlatform.h"

namespace engine {

// The desktop's "simulate AR" platform: a floor plane at y = 0 (a square outline of
// `floorSize` metres around the origin), found in the first frame of tracking and seen
// through a camera the caller describes by its screen-point-to-ray mapping.
class SimulatedFloorAR : public ARPlatform {
 public:
  struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
  };
  using ScreenRay = std::function<Ray(const Vector2& screenPoint)>;

  static constexpr const char* kFloorId = "simulated-floor";

  explicit SimulatedFloorAR(ScreenRay screenRay = {}, float floorSize = 10.0f);

  bool IsSupported() const override { return true; }
  void StartSession() override;
  void StopSession() override;
  bool Update() override;
  std::vector<ARPlane> TakeAddedPlanes() override;
  std::vector<ARPlane> Planes() const override;
  std::vector<ARRaycastHit> Raycast(const Vector2& screenPoint, TrackableType mask) override;

 private:
  ScreenRay screenRay_;
  float floorSize_;
  bool running_ = false;
  bool tracking_ = false;
  bool found_ = false;
  bool reported_ = false;
};

}  // namespace engine
