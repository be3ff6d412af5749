#pragma once

namespace scooter {

// Makes the account screens' components and their actions known to scene files.
class AccountScreenTypes {
 public:
  static void Register();
};

}  // namespace scooter
