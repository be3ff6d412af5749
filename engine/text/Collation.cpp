#include "engine/text/Collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>

namespace engine {

namespace {
std::string gLocale;
std::unique_ptr<icu::Collator> gCollator;

std::string DeviceLocale() {
  for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") {
      std::string s(v);
      return s.substr(0, s.find('.'));
    }
  }
  return "en";
}

icu::Collator* Get() {
  if (!gCollator) {
    UErrorCode status = U_ZERO_ERROR;
    std::string loc = gLocale.empty() ? DeviceLocale() : gLocale;
    gCollator.reset(icu::Collator::createInstance(icu::Locale(loc.c_str()), status));
    if (U_FAILURE(status) || !gCollator) {
      status = U_ZERO_ERROR;
      gCollator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
  }
  return gCollator.get();
}
}  // namespace

void Collation::SetLocale(const std::string& locale) {
  gLocale = locale;
  gCollator.reset();
}

int Collation::Compare(std::string_view a, std::string_view b) {
  icu::Collator* c = Get();
  if (!c) return a.compare(b);
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult r =
      c->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                     icu::StringPiece(b.data(), static_cast<int32_t>(b.size())), status);
  if (U_FAILURE(status)) return a.compare(b);
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

}  // namespace engine
