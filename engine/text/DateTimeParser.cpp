#include "engine/text/DateTimeParser.h"

#include <date/date.h>

#include <array>
#include <cctype>
#include <sstream>

#include "engine/core/Strings.h"

namespace engine {

namespace {

using std::chrono::minutes;
using std::chrono::seconds;
using LocalSeconds = date::local_time<seconds>;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Takes a zone off the end of `s`.
bool TakeZone(std::string& s, std::optional<minutes>& offset) {
  std::string lower = Strings::AsciiLower(s);
  for (const char* name : {"utc", "gmt"}) {
    if (lower.size() > 3 && lower.ends_with(name)) {
      s.resize(s.size() - 3);
      offset = minutes(0);
      break;
    }
  }
  if (!offset && s.size() > 1 && (s.back() == 'Z' || s.back() == 'z') && IsDigit(s[s.size() - 2])) {
    s.pop_back();
    offset = minutes(0);
  }
  if (offset) {
    s = std::string(Strings::Trim(s));
    return true;
  }
  // +hh, +hhmm, +hh:mm after a time (a date's own "-" is never taken for a zone: it must follow
  // a time of day, which has a ":").
  std::size_t sign = s.find_last_of("+-");
  if (sign == std::string::npos || sign == 0) return true;
  std::string_view zone(s);
  zone.remove_prefix(sign + 1);
  std::string digits;
  for (char c : zone) {
    if (IsDigit(c))
      digits.push_back(c);
    else if (c != ':')
      return true;
  }
  if (s.find(':') == std::string::npos || s.find(':') > sign) return true;
  if (!(digits.size() == 2 || digits.size() == 4)) return false;
  if (zone.size() == 5 && zone[2] != ':') return false;
  int hours = std::stoi(digits.substr(0, 2));
  int mins = digits.size() == 4 ? std::stoi(digits.substr(2)) : 0;
  if (hours > 14 || mins > 59) return false;
  offset = minutes((hours * 60 + mins) * (s[sign] == '-' ? -1 : 1));
  s = std::string(Strings::Trim(std::string_view(s).substr(0, sign)));
  return true;
}

// Takes a leading weekday ("Wed,", "Wednesday") off `s`; 0 to 6 from Sunday, -1 for none.
int TakeWeekday(std::string& s) {
  static const std::array<const char*, 7> names = {"sunday",   "monday", "tuesday", "wednesday",
                                                   "thursday", "friday", "saturday"};
  std::size_t end = 0;
  while (end < s.size() && std::isalpha(static_cast<unsigned char>(s[end]))) ++end;
  if (end < 3) return -1;
  std::string word = Strings::AsciiLower(std::string_view(s).substr(0, end));
  for (int d = 0; d < 7; ++d) {
    std::string full = names[static_cast<size_t>(d)];
    if (word == full || word == full.substr(0, 3)) {
      std::size_t rest = end;
      if (rest < s.size() && s[rest] == ',') ++rest;
      s = std::string(Strings::Trim(std::string_view(s).substr(rest)));
      return d;
    }
  }
  return -1;
}

// Takes the fraction after "hh:mm:ss" ("." or "," and 1 to 7 digits) as microseconds.
bool TakeFraction(std::string& s, std::chrono::microseconds& fraction) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    if ((s[i] != '.' && s[i] != ',') || i < 8 || !IsDigit(s[i - 1]) || !IsDigit(s[i - 2]) ||
        s[i - 3] != ':' || !IsDigit(s[i + 1]))
      continue;
    std::size_t j = i + 1;
    while (j < s.size() && IsDigit(s[j])) ++j;
    std::string digits = s.substr(i + 1, j - i - 1);
    if (digits.size() > 7) return false;
    digits.resize(6, '0');
    fraction = std::chrono::microseconds(std::stol(digits.substr(0, 6)));
    s.erase(i, j - i);
    return true;
  }
  return true;
}

bool HasFourDigitYear(const std::string& s) {
  int run = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && IsDigit(s[i])) {
      ++run;
    } else {
      if (run == 4 || run == 8) return true;  // 8: the basic ISO form 20240501
      run = 0;
    }
  }
  return false;
}

bool TryFormat(const std::string& s, const char* format, LocalSeconds& out) {
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  LocalSeconds tp;
  in >> date::parse(format, tp);
  if (in.fail()) return false;
  if (in.peek() != std::char_traits<char>::eof()) return false;  // something left over
  out = tp;
  return true;
}

constexpr const char* kTimes[] = {"%I:%M:%S %p", "%I:%M %p", "%I:%M:%S%p",
                                  "%I:%M%p",     "%H:%M:%S", "%H:%M"};

bool ParseClock(const std::string& s, LocalSeconds& out) {
  // Dates in the order tried; each with each time form, then alone.
  static const char* dates[] = {"%Y-%m-%d", "%Y/%m/%d",  "%Y.%m.%d", "%m/%d/%Y",
                                "%d/%m/%Y", "%m-%d-%Y",  "%d.%m.%Y", "%d %b %Y",
                                "%d-%b-%Y", "%b %d, %Y", "%b %d %Y", "%Y %b %d"};
  for (const char* d : dates) {
    if (TryFormat(s, d, out)) return true;
    for (const char* separator : {" ", "T", "t"}) {
      for (const char* t : kTimes) {
        std::string f = std::string(d) + separator + t;
        if (TryFormat(s, f.c_str(), out)) return true;
      }
    }
  }
  for (const char* f : {"%Y%m%dT%H%M%S", "%Y%m%dT%H%M", "%Y%m%d"})
    if (TryFormat(s, f, out)) return true;
  return false;
}

}  // namespace

std::optional<DateTimeParser::UtcTime> DateTimeParser::Result::Utc() const {
  if (!offset) return std::nullopt;
  return UtcTime(local.time_since_epoch() - *offset);
}

std::optional<DateTimeParser::Result> DateTimeParser::Parse(std::string_view text) {
  std::string s(Strings::Trim(text));
  if (s.empty() || s.size() > 64) return std::nullopt;
  for (unsigned char c : s)
    if (c >= 0x80 || (std::iscntrl(c) && !std::isspace(c))) return std::nullopt;

  Result result;
  if (!TakeZone(s, result.offset)) return std::nullopt;
  int weekday = TakeWeekday(s);
  std::chrono::microseconds fraction{0};
  if (!TakeFraction(s, fraction)) return std::nullopt;
  if (s.empty() || !HasFourDigitYear(s)) return std::nullopt;

  LocalSeconds clock;
  if (!ParseClock(s, clock)) return std::nullopt;
  if (weekday >= 0) {
    date::weekday wd{date::floor<date::days>(clock)};
    if (wd.c_encoding() != static_cast<unsigned>(weekday)) return std::nullopt;
  }
  result.local = LocalTime(
      std::chrono::duration_cast<std::chrono::microseconds>(clock.time_since_epoch()) + fraction);
  return result;
}

std::string DateTimeParser::Format(LocalTime time, const char* format) {
  auto whole =
      date::floor<seconds>(date::local_time<std::chrono::microseconds>(time.time_since_epoch()));
  return date::format(format, whole);
}

}  // namespace engine
