/*
 * Turns a promotion's texts into values: push-message pairs into the code and the picture, and
 * time texts into the shop's clock. The window's times are parsed anew at each call, so the object
 * keeps only texts. ShopNow gives the matching "now" to compare with them.
 */
#include "catalogue/PromoData.h"

#include "engine/core/Log.h"
#include "engine/text/DateTimeParser.h"

namespace scooter {

namespace {
constexpr std::chrono::hours kShopOffset{10};

PromoData::Time NeverTime() {
  using namespace std::chrono;
  return local_days{year{1989} / October / 18};
}
}  // namespace

PromoData::PromoData(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    size_t eq = arg.find('=');
    if (eq == std::string::npos) continue;
    std::string key = arg.substr(0, eq);
    // The value stops before a second "=": for "code=A=B=C" eq is 4 and next is 6, so the length
    // is 6 - 4 - 1 = 1 and the value is "A".
    size_t next = arg.find('=', eq + 1);
    std::string value =
        arg.substr(eq + 1, next == std::string::npos ? std::string::npos : next - eq - 1);
    if (key == "code")
      code = value;
    else if (key == "image")
      image = value;
  }
}

PromoData::Time PromoData::ParseTime(const std::string& text) {
  using namespace std::chrono;
  auto parsed = engine::DateTimeParser::Parse(text);
  if (!parsed) return NeverTime();
  // A text without a zone counts as shop time already and must not be shifted.
  if (auto utc = parsed->Utc())
    return local_seconds{floor<seconds>(*utc).time_since_epoch()} + kShopOffset;
  return floor<seconds>(parsed->local);
}

PromoData::Time PromoData::ShopNow() {
  using namespace std::chrono;
  auto now = floor<seconds>(system_clock::now());
  return local_seconds{now.time_since_epoch()} + kShopOffset;
}

std::string PromoData::FormatTime(Time t) {
  return engine::DateTimeParser::Format(std::chrono::time_point_cast<std::chrono::microseconds>(t));
}

void PromoData::Print() const {
  engine::Log::Info("Image: " + image + "\nStart: " + FormatTime(startTime()) +
                    "\nEnd: " + FormatTime(endTime()) + "\nCode: " + code);
}

}  // namespace scooter
