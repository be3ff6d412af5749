#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Reads date-time texts the way a general-purpose parser does, without guessing at text that
// is no date. Accepted, with an optional time (24-hour, or 12-hour with AM/PM), fraction of a
// second and zone ("Z", "UTC", "GMT", "+10:00", "+1000", "+10"):
//   ISO 8601      2024-05-01T10:00:00.125Z, 2024-05-01 10:00, 20240501T100000, 2024/05/01
//   month first   05/01/2024 10:00 PM (the invariant order; day first when the month would
//                 be out of range: 25/12/2024)
//   month names   1 May 2024, May 1, 2024, Wed, 01 May 2024 10:00:00 GMT
// The year has four digits. An impossible date or time (30 February, 25:00), a weekday that
// does not match the date, anything left over, or an empty text is a failure.
class DateTimeParser {
 public:
  using LocalTime = std::chrono::local_time<std::chrono::microseconds>;
  using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

  struct Result {
    LocalTime local;                             // the clock time as written
    std::optional<std::chrono::minutes> offset;  // the zone written with it, east positive

    // The instant, when the text named its zone.
    std::optional<UtcTime> Utc() const;
  };

  static std::optional<Result> Parse(std::string_view text);

  // "%F %T"-style formatting of a local time (fractions only when present).
  static std::string Format(LocalTime time, const char* format = "%Y-%m-%d %H:%M:%S");
};

}  // namespace engine
