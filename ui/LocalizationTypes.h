#pragma once

namespace scooter {

// Makes the localization table, the localized labels and the language drop-down known to
// scene files.
class LocalizationTypes {
 public:
  static void Register();
};

}  // namespace scooter
