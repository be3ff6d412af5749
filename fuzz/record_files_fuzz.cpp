// The three local record files as SaveLoad reads them (UTF-16LE bytes, then the record
// serialiser), and the price-list reader of saved builds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/Configuration.h"
#include "catalogue/JsonHelper.h"
#include "catalogue/ProductPrice.h"
#include "catalogue/UserSession.h"
#include "catalogue/UserSettings.h"
#include "engine/reflect/RecordJson.h"
#include "engine/text/TextEncoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // As stored (UTF-16LE) and as plain UTF-8, so the JSON is reached without the codec too.
  auto decoded = engine::TextEncoding::Utf16LEToUtf8(bytes);
  for (const std::string* text : {decoded ? &*decoded : nullptr, &bytes}) {
    if (!text) continue;
    scooter::Configuration build;
    engine::RecordJson::Read(*text, build);
    scooter::UserSettings settings;
    engine::RecordJson::Read(*text, settings);
    scooter::UserSession session;
    engine::RecordJson::Read(*text, session);
    (void)scooter::JsonHelper::getJsonArray<scooter::ProductPrice>(*text);
  }
  return 0;
}
