#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace scooter::server {

// The asset and picture store: files under one folder, served by their path below it
// ("AB_2020/AssetBundles/Android/...", "images/products/ID.jpg", "banners/..."), with their
// content type and an entity tag for conditional requests. A path that could leave the folder
// (dot segments, back slashes, links pointing outside) is never served.
class StoreFiles {
 public:
  struct Result {
    int status = 404;                         // 200, 304 or 404
    std::shared_ptr<const std::string> body;  // for 200
    std::string contentType;
    std::string etag;  // quoted, for 200 and 304
  };

  explicit StoreFiles(std::string root);

  // `relativePath`: the decoded path below the store ("images/products/101.jpg");
  // `ifNoneMatch`: the request's If-None-Match header, empty when absent.
  Result Get(std::string_view relativePath, std::string_view ifNoneMatch) const;

  static std::string ContentType(std::string_view path);
  // Whether an If-None-Match header value names `etag` (or is "*").
  static bool Matches(std::string_view ifNoneMatch, std::string_view etag);

 private:
  struct Cached {
    int64_t size = -1;
    int64_t mtime = 0;
    std::string etag;
  };

  std::string root_;  // canonical
  mutable std::mutex mutex_;
  mutable std::map<std::string, Cached> cache_;  // entity tags by real path; bytes are read anew
};

}  // namespace scooter::server
