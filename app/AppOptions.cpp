/*
 * Turns the argument list into an AppOptions value in one pass from left to right. Parse walks the
 * arguments by index, and two helpers inside it fetch what follows an option and move the index
 * past it. The first malformed or unknown argument ends the pass with a message and no options, so
 * the caller never sees a half-filled result.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace scooter {
namespace {
// The whole string has to be a number: for "3x" from_chars stops at the x, p is not the end, and
// the result is false although out already holds 3.
bool ToInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}
}  // namespace

std::string AppOptions::Usage() {
  return "usage: scooter-configurator [--data-dir DIR] [--content-dir DIR] [--headless]\n"
         "                            [--frames N] [--screenshot OUT.png] [--model FILE.glb]\n"
         "                            [--width W] [--height H] [--script FILE] [--no-wait-idle]\n"
         "                            [--SETTING VALUE]...\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args,
                                            std::string* error) {
  AppOptions o;
  auto fail = [error](const std::string& what) -> std::optional<AppOptions> {
    if (error) *error = what;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      // An empty argument counts as a missing one, and the index moves on only when a value is
      // taken.
      if (i + 1 >= args.size() || args[i + 1].empty()) return false;
      out = args[++i];
      return true;
    };
    auto number = [&](int& out, int min, int max) {
      std::string v;
      // The range is tested after out is written, which does no harm because the callers then
      // return without o.
      return value(v) && ToInt(v, out) && out >= min && out <= max;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return fail("--data-dir needs a folder");
    } else if (a == "--content-dir") {
      if (!value(o.contentDir)) return fail("--content-dir needs a folder");
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return fail("--screenshot needs a file name");
    } else if (a == "--script") {
      if (!value(o.script)) return fail("--script needs a file name");
    } else if (a == "--no-wait-idle") {
      o.waitIdle = false;
    } else if (a == "--model") {
      if (!value(o.model)) return fail("--model needs a file name");
    } else if (a == "--frames") {
      if (!number(o.frames, 1, 100000000)) return fail("--frames needs a number of 1 or more");
    } else if (a == "--width") {
      if (!number(o.width, 16, 16384)) return fail("--width needs a number from 16 to 16384");
    } else if (a == "--height") {
      if (!number(o.height, 16, 16384)) return fail("--height needs a number from 16 to 16384");
    } else {
      return fail("unknown option \"" + a + "\"");
    }
  }
  return o;
}

}  // namespace scooter
