// map-gen --out FILE.jpg [--width W --height H] [--street T] [--cross T] [--name T] [--seed N]:
// a store's static map for the store's "maps/" folder.
#include <cstdlib>

#include "content/tools/MapPainter.h"
#include "content/tools/PaintCanvas.h"
#include "content/tools/PaintToolLine.h"

using scooter::content::PaintToolLine;

int main(int argc, char** argv) {
  scooter::content::MapPainter::Place place;
  auto own = [&place](std::string_view flag, const char* value) {
    if (flag == "--street")
      place.street = value;
    else if (flag == "--cross")
      place.crossStreet = value;
    else if (flag == "--name")
      place.name = value;
    else if (flag == "--seed")
      place.seed = unsigned(std::strtoul(value, nullptr, 10));
    else
      return false;
    return true;
  };
  int status = 0;
  auto line = PaintToolLine::Read(argc, argv, {"", 900, 500}, 50,
                                  "usage: map-gen --out FILE.jpg [--width W --height H] "
                                  "[--street T] [--cross T] [--name T] [--seed N]",
                                  own, status);
  if (!line) return status;
  return scooter::content::PaintCanvas::WriteJpeg(
      scooter::content::MapPainter::Paint(line->width, line->height, place), line->out, "map-gen",
      "map");
}
