#pragma once

#include <optional>
#include <string>
#include <vector>

namespace scooter::content {

// The localization table as a person writes it: a header line "key | 10 | 14" naming the
// language codes of the columns, then one line per word key with its texts. Written out in
// the exchange format of the "json/localization" resource.
class LocalizationTable {
 public:
  struct Word {
    std::string key;
    std::vector<std::string> texts;  // parallel to `locales`; empty for a missing text
  };

  std::vector<int> locales;
  std::vector<Word> words;

  // Null when the text is not a table; every problem is appended to `errors` as
  // "file:line: text" (unknown header, a row with too many cells, a key used twice).
  static std::optional<LocalizationTable> Parse(const std::string& text, const std::string& file,
                                                std::vector<std::string>* errors);
  // {"locales": [...], "translations": [{"wordKey": ..., "translations": [{"language": ...,
  // "translation": ...}]}]}, one translation per language of `locales`.
  std::string ToJson() const;
};

}  // namespace scooter::content
