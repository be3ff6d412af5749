/*
 * Pairs a language with one text, by default English and empty, and offers both by name to a
 * visitor of whatever type.
 */
#pragma once

#include <string>
#include <utility>

#include "ui/LanguageCode.h"

namespace scooter {

// One word's text in one language.
struct Translation {
  LanguageCode language = LanguageCode::English;
  std::string translation;

  Translation() = default;
  // Explicit, so a bare language does not silently convert to an empty translation.
  explicit Translation(LanguageCode l) : language(l) {}
  Translation(LanguageCode l, std::string text) : language(l), translation(std::move(text)) {}

  template <class V>
  void Fields(V& v) {
    v("language", language);
    v("translation", translation);
  }
};

}  // namespace scooter
