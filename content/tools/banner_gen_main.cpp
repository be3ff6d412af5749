// banner-gen --out FILE.jpg [--width W --height H] [--headline T] [--subline T] [--badge T]:
// a sale banner for the store's "banners/" folder (the standing sale unless told otherwise).
#include "content/tools/BannerPainter.h"
#include "content/tools/PaintCanvas.h"
#include "content/tools/PaintToolLine.h"

using scooter::content::PaintToolLine;

int main(int argc, char** argv) {
  scooter::content::BannerPainter::Text text;
  auto own = [&text](std::string_view flag, const char* value) {
    if (flag == "--headline")
      text.headline = value;
    else if (flag == "--subline")
      text.subline = value;
    else if (flag == "--badge")
      text.badge = value;
    else
      return false;
    return true;
  };
  int status = 0;
  auto line = PaintToolLine::Read(argc, argv, {"", 900, 300}, 30,
                                  "usage: banner-gen --out FILE.jpg [--width W --height H] "
                                  "[--headline T] [--subline T] [--badge T]",
                                  own, status);
  if (!line) return status;
  return scooter::content::PaintCanvas::WriteJpeg(
      scooter::content::BannerPainter::Paint(line->width, line->height, text), line->out,
      "banner-gen", "banner");
}
