#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace scooter {

// The retailer's current promotion: a picture, a code and its window of validity. The
// server's "get_promo" answer is read into it by member name; a push message gives only the
// picture and the code.
class PromoData {
 public:
  using Time = std::chrono::local_time<std::chrono::seconds>;

  std::string image;
  std::string code;

  PromoData() = default;
  // From a push message's texts "key=value": "code" and "image" are taken, the rest ignored.
  explicit PromoData(const std::vector<std::string>& args);

  // The window in the shop's clock time (UTC+10). A time written with a zone is moved to the
  // shop's clock; one that cannot be read is 18 October 1989, so the window never opens.
  Time startTime() const { return ParseTime(start); }
  Time endTime() const { return ParseTime(end); }
  // Whether `shopNow` (the shop's clock time) lies inside the window.
  bool IsValidAt(Time shopNow) const { return shopNow > startTime() && shopNow < endTime(); }
  // The shop's clock time now: UTC plus ten hours.
  static Time ShopNow();
  static Time ParseTime(const std::string& text);
  static std::string FormatTime(Time t);

  void Print() const;

  template <class V>
  void Fields(V& v) {
    v("image", image);
    v("code", code);
    v("start", start);
    v("end", end);
  }

 private:
  std::string start;
  std::string end;
};

}  // namespace scooter
