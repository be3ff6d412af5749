#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/device/ARPlane.h"

namespace engine {

// The plane service: reports planes the session finds, once per frame in which any changed.
class ARPlaneManager : public Component {
  ENGINE_COMPONENT(ARPlaneManager)
 public:
  struct PlanesChanged {
    std::vector<ARPlane> added, updated, removed;
  };
  using Listener = std::function<void(const PlanesChanged&)>;

  int AddPlanesChangedListener(Listener listener);
  void RemovePlanesChangedListener(int id);
  // The planes found so far.
  std::vector<ARPlane> trackables() const;

 protected:
  void Update() override;

 private:
  std::map<int, Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
