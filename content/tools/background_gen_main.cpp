// background-gen --out DIR: the downloadable backgrounds of the build view, each at three
// sizes, and the list the configurator reads ("backgrounds.json"), for the store's
// "backgrounds/" folder.
#include <cstdio>
#include <string>

#include "content/tools/BackgroundPainter.h"
#include "engine/core/HelpOption.h"
#include "engine/device/Files.h"
#include "engine/json/JsonBuilder.h"
#include "engine/render/ImageCodec.h"

using scooter::content::BackgroundPainter;

// Paints every background at each size, then writes the list. Returns 0 on success or after
// answering the help option, 2 for bad arguments and 1 at the first failed file; files written
// before that stay.
int main(int argc, char** argv) {
  if (engine::HelpOption::Answered(argc, argv, "background-gen --out DIR")) return 0;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else {
      // An unknown argument, or "--out" without a value, clears the folder so that the usage text
      // below is shown.
      out.clear();
      break;
    }
  }
  if (out.empty()) {
    std::fprintf(stderr, "usage: background-gen --out DIR\n");
    return 2;
  }
  struct Size {
    const char* key;
    int width, height;
  } sizes[] = {{"image_small", 180, 320}, {"image_normal", 540, 960}, {"image_large", 1080, 1920}};
  engine::JsonBuilder list = engine::JsonBuilder::Array();
  for (const auto& bg : BackgroundPainter::All()) {
    engine::JsonBuilder entry = engine::JsonBuilder::Object();
    entry.Set("name", bg.name);
    for (const Size& s : sizes) {
      // substr(6) drops "image_", so the key "image_small" gives a file name ending in
      // "_small.jpg".
      std::string file = bg.id + "_" + std::string(s.key).substr(6) + ".jpg";
      auto jpeg =
          engine::ImageCodec::EncodeJPG(BackgroundPainter::Paint(bg.id, s.width, s.height), 88);
      // An empty result from the encoder counts as a failure, just like a failed write.
      if (jpeg.empty() || !engine::Files::WriteAllBytes(engine::Files::Combine(out, file),
                                                        std::string(jpeg.begin(), jpeg.end()))) {
        std::fprintf(stderr, "background-gen: cannot write %s\n", file.c_str());
        return 1;
      }
      entry.Set(s.key, "/files/backgrounds/" + file);
    }
    list.Add(std::move(entry));
  }
  // The list goes last, so it is written only once all the pictures it names are in place.
  if (!engine::Files::WriteAllBytes(engine::Files::Combine(out, "backgrounds.json"),
                                    list.ToCompactText() + "\n")) {
    std::fprintf(stderr, "background-gen: cannot write the list\n");
    return 1;
  }
  std::printf("background-gen: %zu backgrounds in %s\n", BackgroundPainter::All().size(),
              out.c_str());
  return 0;
}
