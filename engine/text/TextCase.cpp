/*
 * Lower-cases UTF-8 text by a round trip through ICU's UTF-16 strings.
 */
#include "engine/text/TextCase.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace engine {

std::string TextCase::ToLowerInvariant(std::string_view utf8) {
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
  std::string out;
  // The root locale keeps the device language out of the mapping.
  text.toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

}  // namespace engine
