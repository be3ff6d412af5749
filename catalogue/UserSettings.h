#pragma once

#include <string>

#include "ui/LanguageCode.h"

namespace scooter {

// The shopper's currency and language, kept in "newusersettings".
struct UserSettings {
  std::string currencyCode = "AUD";
  bool currencySubmited = false;
  LanguageCode preferredLanguage = LanguageCode::English;

  template <class V>
  void Fields(V& v) {
    v("currencyCode", currencyCode);
    v("currencySubmited", currencySubmited);
    v("preferredLanguage", preferredLanguage);
  }
};

}  // namespace scooter
