#pragma once

namespace scooter {

// Registers the capture components and the methods scene controls call on them.
class CaptureTypes {
 public:
  static void Register();
};

}  // namespace scooter
