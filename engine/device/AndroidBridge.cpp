/*
 * Holds the process-wide bridge, creating the desktop one on first use and again after null was
 * set.
 */
#include "engine/device/AndroidBridge.h"

#include "engine/device/DesktopAndroidBridge.h"

namespace engine {

namespace {
std::unique_ptr<AndroidBridge>& Current() {
  static auto* b = new std::unique_ptr<AndroidBridge>();
  return *b;
}
}  // namespace

AndroidBridge& AndroidBridge::Instance() {
  if (!Current()) Current() = std::make_unique<DesktopAndroidBridge>();
  return *Current();
}

// A reference obtained earlier from Instance() is no longer valid after this.
void AndroidBridge::SetInstance(std::unique_ptr<AndroidBridge> bridge) {
  Current() = std::move(bridge);
}

}  // namespace engine
