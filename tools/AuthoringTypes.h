#pragma once

namespace scooter {

// Makes the authoring tools' components creatable by name in scene files.
class AuthoringTypes {
 public:
  static void Register();
};

}  // namespace scooter
