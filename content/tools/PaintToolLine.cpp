/*
 * Parses a painting tool's flag and value pairs over the caller's default line, handing unfamiliar
 * flags to `own`.
 */
#include "content/tools/PaintToolLine.h"

#include <cstdio>
#include <cstdlib>

namespace scooter::content {

std::optional<PaintToolLine> PaintToolLine::Read(
    int argc, char** argv, PaintToolLine line, int minHeight, const char* usage,
    const std::function<bool(std::string_view flag, const char* value)>& own, int& status) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    const bool understood = i + 1 < argc && [&] {
      const char* value = argv[i + 1];
      if (a == "--out")
        line.out = value;
      else if (a == "--width")
        line.width = std::atoi(value);
      else if (a == "--height")
        line.height = std::atoi(value);
      else
        return own(a, value);
      return true;
    }();
    if (!understood) {
      // Clearing `out` makes the check below fail, so an unknown flag or one without a value ends
      // in the usage text too.
      line.out.clear();
      break;
    }
    ++i;
  }
  // atoi turns "abc" into 0, which the lower width limit rejects.
  if (line.out.empty() || line.width < 90 || line.height < minHeight || line.width > 4000 ||
      line.height > 4000) {
    std::fprintf(stderr, "%s\n", usage);
    status = argc == 2 && std::string_view(argv[1]) == "--help" ? 0 : 2;
    return std::nullopt;
  }
  return line;
}

}  // namespace scooter::content
