// map-gen --out FILE.jpg [--width W --height H] [--street T] [--cross T] [--name T] [--seed N]:
// a store's static map for the store's "maps/" folder.
#include <cstdio>
#include <string>

#include "content/tools/MapPainter.h"
#include "content/tools/PaintCanvas.h"

int main(int argc, char** argv) {
  std::string out;
  int width = 900, height = 500;
  scooter::content::MapPainter::Place place;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--width" && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (a == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else if (a == "--street" && i + 1 < argc) {
      place.street = argv[++i];
    } else if (a == "--cross" && i + 1 < argc) {
      place.crossStreet = argv[++i];
    } else if (a == "--name" && i + 1 < argc) {
      place.name = argv[++i];
    } else if (a == "--seed" && i + 1 < argc) {
      place.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty() || width < 90 || height < 50 || width > 4000 || height > 4000) {
    std::fprintf(stderr,
                 "usage: map-gen --out FILE.jpg [--width W --height H] [--street T] [--cross T] "
                 "[--name T] [--seed N]\n");
    return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  return scooter::content::PaintCanvas::WriteJpeg(
      scooter::content::MapPainter::Paint(width, height, place), out, "map-gen", "map");
}
