#pragma once

#include <memory>
#include <string>

#include "engine/bundles/AssetBundle.h"
#include "engine/bundles/Hash128.h"
#include "engine/core/Task.h"

namespace engine {

// Fetches a bundle from an address (http, https, file://) or a local file and opens it.
// With a cache name and a non-zero hash, the versioned cache serves a bundle it holds under
// that name and hash without any request, and a downloaded bundle is stored there.
//
//   auto req = engine::BundleRequest::Get(url, "/Android/deck1", hash);
//   while (!req.isDone()) { progress(req.downloadProgress()); co_await engine::NextFrame{}; }
//   if (req.Failed()) ... req.error() ...; else bundle = req.TakeBundle();
//
// A request ends in exactly one of: a usable bundle, a network error (also: a local file
// that cannot be read), an HTTP error, or a data error (the bytes are no readable bundle).
// Destroying the request ends its transfer quietly.
class BundleRequest {
 public:
  static BundleRequest Get(std::string pathOrUrl);
  static BundleRequest Get(std::string pathOrUrl, std::string cacheName, const Hash128& hash);

  BundleRequest(BundleRequest&&) noexcept;
  BundleRequest& operator=(BundleRequest&&) noexcept;
  ~BundleRequest();

  // Starts the fetch; a cached or local bundle is opened at once.
  BundleRequest& Send();

  // The accessors bring the request up to date: a finished download is opened (and cached)
  // the first time one of them sees it.
  bool isDone();
  bool isNetworkError();
  bool isHttpError();
  bool isDataError();
  bool Failed() { return isNetworkError() || isHttpError() || isDataError(); }
  const std::string& error();
  // The address asked for; after a download, the final one.
  const std::string& url();
  float downloadProgress();
  bool fromCache();
  // The opened bundle, once; null before it is done or when it failed.
  std::unique_ptr<AssetBundle> TakeBundle();

  WaitUntil operator co_await();

 private:
  struct State;
  explicit BundleRequest(std::shared_ptr<State> s);
  std::shared_ptr<State> s_;
};

}  // namespace engine
