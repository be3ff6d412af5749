#pragma once

#include <string>
#include <vector>

#include "ui/Translation.h"

namespace scooter {

// One word key with its texts in the languages that have one.
struct WordVariants {
  std::string wordKey;
  std::vector<Translation> translations;

  template <class V>
  void Fields(V& v) {
    v("wordKey", wordKey);
    v("translations", translations);
  }
};

}  // namespace scooter
