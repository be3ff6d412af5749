#include "engine/device/SimulatedFloorAR.h"

#include <cmath>

namespace engine {

SimulatedFloorAR::SimulatedFloorAR(ScreenRay screenRay, float floorSize)
    : screenRay_(std::move(screenRay)), floorSize_(floorSize) {}

void SimulatedFloorAR::StartSession() {
  running_ = true;
  tracking_ = false;
}

void SimulatedFloorAR::StopSession() {
  running_ = false;
  tracking_ = false;
}

bool SimulatedFloorAR::Update() {
  if (!running_) return false;
  // The first frame of a session initialises; tracking, and the floor, come with the second.
  if (!tracking_) {
    tracking_ = true;
    return false;
  }
  found_ = true;
  return true;
}

std::vector<ARPlane> SimulatedFloorAR::TakeAddedPlanes() {
  if (!found_ || reported_) return {};
  reported_ = true;
  return Planes();
}

std::vector<ARPlane> SimulatedFloorAR::Planes() const {
  if (!found_) return {};
  ARPlane floor;
  floor.trackableId = kFloorId;
  floor.size = Vector2(floorSize_, floorSize_);
  return {floor};
}

std::vector<ARRaycastHit> SimulatedFloorAR::Raycast(const Vector2& screenPoint,
                                                    TrackableType mask) {
  if (!tracking_ || !found_ || !screenRay_) return {};
  Ray ray = screenRay_(screenPoint);
  // Only a ray going down reaches the floor from above it, or up from below.
  if (std::fabs(ray.direction.y) < 1e-6f) return {};
  float t = -ray.origin.y / ray.direction.y;
  if (t <= 0.0f) return {};
  Vector3 point = ray.origin + ray.direction * t;
  bool inside = std::fabs(point.x) <= floorSize_ / 2 && std::fabs(point.z) <= floorSize_ / 2;
  // The most precise kind the caller asked for.
  TrackableType type = TrackableType::None;
  if (inside && Any(mask & TrackableType::PlaneWithinPolygon))
    type = TrackableType::PlaneWithinPolygon;
  else if (inside && Any(mask & TrackableType::PlaneWithinBounds))
    type = TrackableType::PlaneWithinBounds;
  else if (Any(mask & TrackableType::PlaneWithinInfinity))
    type = TrackableType::PlaneWithinInfinity;
  if (type == TrackableType::None) return {};
  ARRaycastHit hit;
  hit.trackableId = kFloorId;
  hit.position = Vector3(point.x, 0.0f, point.z);
  hit.distance = t * glm::length(ray.direction);
  hit.hitType = type;
  return {hit};
}

}  // namespace engine
