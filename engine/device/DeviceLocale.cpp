/*
 * Turns a locale tag into a language and a country, and asks ICU for a country's currency.
 * Language, Country and Tag parse the tag afresh at each call, so a Set or a changed environment
 * shows at once. CurrencyCode depends on its argument alone, not on the current locale.
 */
#include "engine/device/DeviceLocale.h"

#include <unicode/ucurr.h>
#include <unicode/uloc.h>

#include <cctype>
#include <cstdlib>

namespace engine {

namespace {
std::string& Override() {
  static std::string tag;
  return tag;
}

struct Parsed {
  std::string language = "en";
  std::string country;
};

// A language that is not two or three letters gives plain "en" and drops the country too. A bad
// country is dropped alone: "zh-Hant-TW" splits at the first separator into "zh" and "Hant-TW",
// and gives "zh" without a country.
Parsed Parse(std::string tag) {
  Parsed p;
  tag = tag.substr(0, tag.find_first_of(".@"));
  if (tag.empty() || tag == "C" || tag == "POSIX") return p;
  std::size_t sep = tag.find_first_of("_-");
  std::string language = tag.substr(0, sep);
  std::string country = sep == std::string::npos ? "" : tag.substr(sep + 1);
  auto letters = [](const std::string& s, std::size_t lo, std::size_t hi) {
    if (s.size() < lo || s.size() > hi) return false;
    for (unsigned char c : s)
      if (!std::isalpha(c)) return false;
    return true;
  };
  if (!letters(language, 2, 3)) return p;
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  p.language = language;
  if (letters(country, 2, 2)) {
    for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    p.country = country;
  }
  return p;
}

Parsed Current() {
  if (!Override().empty()) return Parse(Override());
  // LC_ALL outranks LANG, and an empty variable counts as unset. The first one set decides, even
  // if Parse gets only the default out of it.
  for (const char* var : {"LC_ALL", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return Parse(v);
  return Parse("");
}
}  // namespace

std::string DeviceLocale::Language() { return Current().language; }

std::string DeviceLocale::Country() { return Current().country; }

std::string DeviceLocale::Tag() {
  Parsed p = Current();
  return p.country.empty() ? p.language : p.language + "_" + p.country;
}

void DeviceLocale::Set(std::string tag) { Override() = std::move(tag); }

std::optional<std::string> DeviceLocale::CurrencyCode(std::string_view country) {
  if (country.size() != 2) return std::nullopt;
  std::string locale = "und_" + std::string(country);
  // Index 4 is the first character after "und_": "au" becomes "und_AU".
  for (std::size_t i = 4; i < locale.size(); ++i)
    locale[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
  UChar buffer[8];
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = ucurr_forLocale(locale.c_str(), buffer, 8, &status);
  // The default warning is not a failure code to ICU, so U_FAILURE alone would let a fallback
  // currency through.
  if (U_FAILURE(status) || n != 3 || status == U_USING_DEFAULT_WARNING) return std::nullopt;
  std::string code;
  for (int i = 0; i < 3; ++i) code.push_back(static_cast<char>(buffer[i]));
  return code;
}

}  // namespace engine
