// banner-gen --out FILE.jpg [--width W --height H] [--headline T] [--subline T] [--badge T]:
// a sale banner for the store's "banners/" folder (the standing sale unless told otherwise).
#include <cstdio>
#include <string>

#include "content/tools/BannerPainter.h"
#include "content/tools/PaintCanvas.h"

int main(int argc, char** argv) {
  std::string out;
  int width = 900, height = 300;
  scooter::content::BannerPainter::Text text;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--width" && i + 1 < argc) {
      width = std::atoi(argv[++i]);
    } else if (a == "--height" && i + 1 < argc) {
      height = std::atoi(argv[++i]);
    } else if (a == "--headline" && i + 1 < argc) {
      text.headline = argv[++i];
    } else if (a == "--subline" && i + 1 < argc) {
      text.subline = argv[++i];
    } else if (a == "--badge" && i + 1 < argc) {
      text.badge = argv[++i];
    } else {
      out.clear();
      break;
    }
  }
  if (out.empty() || width < 90 || height < 30 || width > 4000 || height > 4000) {
    std::fprintf(stderr,
                 "usage: banner-gen --out FILE.jpg [--width W --height H] [--headline T] "
                 "[--subline T] [--badge T]\n");
    return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
  }
  return scooter::content::PaintCanvas::WriteJpeg(
      scooter::content::BannerPainter::Paint(width, height, text), out, "banner-gen", "banner");
}
