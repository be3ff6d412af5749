#pragma once

#include <vector>

#include "ui/LanguageCode.h"
#include "ui/WordVariants.h"

namespace scooter {

// The shape of the localization document.
struct SerializationHelper {
  std::vector<LanguageCode> locales;
  std::vector<WordVariants> translations;

  template <class V>
  void Fields(V& v) {
    v("locales", locales);
    v("translations", translations);
  }
};

}  // namespace scooter
