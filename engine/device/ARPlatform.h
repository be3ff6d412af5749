#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/device/ARPlane.h"
#include "engine/device/ARRaycastHit.h"
#include "engine/device/TrackableType.h"

namespace engine {

// The device's AR system under ARSession: whether it exists, tracking, planes, ray casts.
class ARPlatform {
 public:
  virtual ~ARPlatform() = default;
  virtual bool IsSupported() const = 0;
  virtual void StartSession() = 0;
  virtual void StopSession() = 0;
  // Advances tracking by one frame; true while tracking.
  virtual bool Update() = 0;
  // Planes found since the last call.
  virtual std::vector<ARPlane> TakeAddedPlanes() = 0;
  virtual std::vector<ARPlane> Planes() const = 0;
  // Hits of the screen point (pixels) against the trackables in `mask`, nearest first.
  virtual std::vector<ARRaycastHit> Raycast(const Vector2& screenPoint, TrackableType mask) = 0;
};

// The platform of a device without AR: never supported, never tracks, hits nothing.
class UnsupportedARPlatform : public ARPlatform {
 public:
  bool IsSupported() const override { return false; }
  void StartSession() override {}
  void StopSession() override {}
  bool Update() override { return false; }
  std::vector<ARPlane> TakeAddedPlanes() override { return {}; }
  std::vector<ARPlane> Planes() const override { return {}; }
  std::vector<ARRaycastHit> Raycast(const Vector2&, TrackableType) override { return {}; }
};

}  // namespace engine
