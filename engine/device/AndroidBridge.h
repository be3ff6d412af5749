#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/device/JavaObject.h"
#include "engine/device/JavaResult.h"

namespace engine {

// Reaches the Android system by class and method name: construct an object, call a method,
// call a class method, read a class's static field, get the current activity. Failures come
// back as the Java exception in the result, never as a C++ exception.
//
// Instance() is the platform's bridge: on the desktop a DesktopAndroidBridge, which maps the
// few classes the app uses to desktop actions.
class AndroidBridge {
 public:
  using Args = std::vector<JavaValue>;

  virtual ~AndroidBridge() = default;

  virtual JavaResult NewObject(std::string_view className, const Args& args = {}) = 0;
  virtual JavaResult Call(const std::shared_ptr<JavaObject>& target, std::string_view method,
                          const Args& args = {}) = 0;
  virtual JavaResult CallStatic(std::string_view className, std::string_view method,
                                const Args& args = {}) = 0;
  virtual JavaResult GetStatic(std::string_view className, std::string_view field) = 0;
  virtual JavaResult CurrentActivity() = 0;

  static AndroidBridge& Instance();
  // Null restores the platform's bridge.
  static void SetInstance(std::unique_ptr<AndroidBridge> bridge);
};

}  // namespace engine
