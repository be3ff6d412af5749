#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace scooter::content {

// The command line of the painting tools: "--out FILE.jpg", "--width W", "--height H" and the
// tool's own flags, each followed by one value.
struct PaintToolLine {
  std::string out;
  int width = 0;
  int height = 0;

  // `own(flag, value)` takes the tool's own flags and is false for any other. Starts from
  // `defaults`; gives nothing, after `usage` on standard error, when the line is not
  // understood or the size lies outside 90 x `minHeight` to 4000 x 4000, and `status` is then
  // the tool's exit status (0 when it was asked for --help).
  static std::optional<PaintToolLine> Read(
      int argc, char** argv, PaintToolLine defaults, int minHeight, const char* usage,
      const std::function<bool(std::string_view flag, const char* value)>& own, int& status);
};

}  // namespace scooter::content
