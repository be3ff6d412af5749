#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/device/ARPlatform.h"
#include "engine/device/SimulatedFloorAR.h"

namespace engine {

// The AR session. Its state is one for the app (class-wide); the component runs the session
// while it is enabled: availability check, then initialising, then tracking.
//
// On the desktop AR is unsupported unless the "simulate AR" setting is on (SetSimulated),
// which puts a floor plane at y = 0 in front of the given camera.
class ARSession : public Component {
  ENGINE_COMPONENT(ARSession)
 public:
  enum class State {
    None,  // not known yet
    Unsupported,
    CheckingAvailability,
    NeedsInstall,
    Installing,
    Ready,
    SessionInitializing,
    SessionTracking,
  };

  static State state() { return state_; }
  // Finds out whether the device has AR (the answer comes in the next frame); await it from a
  // task. A check already under way is waited for; a known answer returns at once.
  static Task CheckAvailability();

  static void SetPlatform(std::unique_ptr<ARPlatform> platform);
  static ARPlatform& platform();
  // The "simulate AR" setting. `screenRay` maps a screen point to the main camera's ray.
  static void SetSimulated(bool simulate, SimulatedFloorAR::ScreenRay screenRay = {});
  // Back to an unknown state on an unsupported platform (tests).
  static void Reset();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static void ResolveCheck();
  static inline State state_ = State::None;
  static inline int checkFrame_ = 0;
};

}  // namespace engine
