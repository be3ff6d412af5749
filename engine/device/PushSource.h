#pragma once

#include <string>
#include <vector>

#include "engine/device/PushMessage.h"

namespace engine {

// Where push messages come from on this platform. Polled once per frame on the main thread.
class PushSource {
 public:
  virtual ~PushSource() = default;
  // The registration token, once known (empty before).
  virtual std::string Token() = 0;
  // Messages that arrived since the last call, oldest first.
  virtual std::vector<PushMessage> Poll() = 0;
};

}  // namespace engine
