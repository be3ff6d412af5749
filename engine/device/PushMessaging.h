#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/device/PushMessage.h"
#include "engine/device/PushSource.h"

namespace engine {

// Push messaging: listeners for the registration token and for incoming messages. Both are
// called on the main thread from the frame loop, in the frame after the source delivered.
// The source is the desktop's local inbox (DesktopPushSource) unless another is set.
class PushMessaging {
 public:
  using TokenListener = std::function<void(const std::string& token)>;
  using MessageListener = std::function<void(const PushMessage& message)>;

  // A token listener added after the token is known receives it on the next frame.
  static int AddTokenListener(TokenListener listener);
  static int AddMessageListener(MessageListener listener);
  static void RemoveListener(int id);

  static void SetSource(std::unique_ptr<PushSource> source);
  static PushSource& source();

  // Polls the source and calls the listeners; the frame loop does this each frame.
  static void Pump();
  // Drops listeners, source and token (tests).
  static void Reset();
};

}  // namespace engine
