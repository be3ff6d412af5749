/*
 * Drives one app-wide AR state from the availability check through initialising to tracking, on
 * top of a replaceable platform object. The check is settled by the component's Update or by a
 * waiting task, whichever runs first in a later frame. Update then starts the platform and from
 * there lets its per-frame answer switch between initialising and tracking. Disabling the
 * component falls back to Ready, so the next Update starts the session again.
 */
#include "engine/device/ARSession.h"

#include "engine/core/Time.h"

namespace engine {

namespace {
std::unique_ptr<ARPlatform>& Platform() {
  // Allocated once and not freed, so the platform stays usable while other statics are destroyed.
  static auto* p = new std::unique_ptr<ARPlatform>(std::make_unique<UnsupportedARPlatform>());
  return *p;
}
}  // namespace

void ARSession::SetPlatform(std::unique_ptr<ARPlatform> platform) {
  if (!platform) platform = std::make_unique<UnsupportedARPlatform>();
  Platform()->StopSession();
  Platform() = std::move(platform);
  // A settled state is worked out again for the new platform; an unknown or pending one is left
  // for the check.
  if (state_ != State::None && state_ != State::CheckingAvailability)
    state_ = Platform()->IsSupported() ? State::Ready : State::Unsupported;
}

ARPlatform& ARSession::platform() { return *Platform(); }

void ARSession::SetSimulated(bool simulate, SimulatedFloorAR::ScreenRay screenRay) {
  if (simulate)
    SetPlatform(std::make_unique<SimulatedFloorAR>(std::move(screenRay)));
  else
    SetPlatform(std::make_unique<UnsupportedARPlatform>());
}

void ARSession::Reset() {
  Platform() = std::make_unique<UnsupportedARPlatform>();
  state_ = State::None;
  checkFrame_ = 0;
}

void ARSession::ResolveCheck() {
  if (state_ == State::CheckingAvailability && Time::frameCount() != checkFrame_)
    state_ = Platform()->IsSupported() ? State::Ready : State::Unsupported;
}

Task ARSession::CheckAvailability() {
  if (state_ == State::None) {
    state_ = State::CheckingAvailability;
    checkFrame_ = Time::frameCount();
  }
  co_await WaitUntil{[] {
    ResolveCheck();
    return state_ != State::CheckingAvailability;
  }};
}

void ARSession::OnEnable() {
  if (state_ == State::None) StartTask(CheckAvailability());
}

void ARSession::OnDisable() {
  if (state_ == State::SessionInitializing || state_ == State::SessionTracking) {
    Platform()->StopSession();
    state_ = State::Ready;
  }
}

void ARSession::Update() {
  ResolveCheck();
  switch (state_) {
    case State::Ready:
      Platform()->StartSession();
      state_ = State::SessionInitializing;
      break;
    case State::SessionInitializing:
    case State::SessionTracking:
      state_ = Platform()->Update() ? State::SessionTracking : State::SessionInitializing;
      break;
    default:
      break;
  }
}

}  // namespace engine
