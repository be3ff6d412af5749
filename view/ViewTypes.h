#pragma once

namespace scooter {

// Registers the viewing and AR components and the methods scene controls call on them.
class ViewTypes {
 public:
  static void Register();
};

}  // namespace scooter
