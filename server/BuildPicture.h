#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace scooter::server {

class Catalogue;

// The picture of a build, composed from the variant renderer's layered part pictures: one
// folder per camera angle ("0", "1", ...) holding "data.json" (each picture's pivot, attach
// points and stacking layer) and the pictures it names. Each part is placed so its pivot sits
// on the attach point of the part it hangs on, and the pictures are stacked by layer.
class BuildPicture {
 public:
  struct Result {
    int status = 200;  // 200, 400 (bad data) or 404 (no pictures for that angle)
    std::string body;  // PNG for 200, a reason otherwise
    std::string contentType;
  };

  BuildPicture(const Catalogue& catalogue, std::string screensDir);
  ~BuildPicture();

  // `data`: the address's Base64 of {"parts":[{"id":N,"sku":...}],"angle":N}.
  Result Render(std::string_view data) const;

  struct Point {
    float x = 0, y = 0;
  };
  struct Entry {
    std::string id, path, sku, griptape, griptape_sku, angle_step;
    int layer = 0;
    std::map<std::string, Point> points;
  };
  struct Layout {
    std::map<std::string, std::vector<Entry>> lists;  // "boards", "forks", ...
    Point boardPoint;
  };
  struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
  };

 private:
  std::shared_ptr<const Layout> LoadLayout(int angle, std::string* error) const;
  std::shared_ptr<const Image> LoadImage(int angle, const std::string& path) const;

  const Catalogue& catalogue_;
  std::string screensDir_;
  mutable std::mutex mutex_;
  struct AngleCache {
    int64_t mtime = 0;
    std::shared_ptr<const Layout> layout;
    std::map<std::string, std::shared_ptr<const Image>> images;
  };
  mutable std::map<int, AngleCache> cache_;
};

}  // namespace scooter::server
