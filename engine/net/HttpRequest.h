#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Task.h"

namespace engine {

class HttpTransfer;

// One HTTP (or file://) request, advanced by the frame loop through Http.
//
//   auto req = engine::HttpRequest::Post(url, body, "application/json");
//   co_await req;                        // sends it if not yet sent; resumes when done
//   if (req.isNetworkError()) ...        // no connection, name not resolved, lost, not stored
//   else if (req.isHttpError()) ...      // status 400 or above; error() is "HTTP/1.1 404 Not
//   Found"
//
// The request object owns its transfer: destroying it (for instance with the task that holds
// it) ends the transfer quietly, with no callback, and releases everything it held.
class HttpRequest {
 public:
  enum class Result { NotSent, InProgress, Success, NetworkError, HttpError };
  using Fields = std::vector<std::pair<std::string, std::string>>;

  HttpRequest();  // an empty GET of no address
  explicit HttpRequest(std::string url, std::string method = "GET");
  HttpRequest(HttpRequest&&) noexcept;
  HttpRequest& operator=(HttpRequest&&) noexcept;
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  ~HttpRequest();

  static HttpRequest Get(std::string url);
  // A raw body; the content type is sent as the "Content-Type" header.
  static HttpRequest Post(std::string url, std::string body,
                          std::string_view contentType = "application/octet-stream");
  // The simple form post: `body` as given, content type "application/x-www-form-urlencoded".
  static HttpRequest PostForm(std::string url, std::string body);
  // A form post of fields, each name and value percent-encoded.
  static HttpRequest PostForm(std::string url, const Fields& fields);
  static std::string FormEncode(const Fields& fields);
  static std::string Escape(
      std::string_view text);  // percent-encoding of everything not unreserved

  // Set up before Send.
  void SetRequestHeader(std::string_view name, std::string_view value);
  void SetBody(std::string body);
  // Streams the body into `path` instead of memory. With `viaTemporary` the bytes go to a
  // temporary file beside it that replaces `path` only when the transfer succeeded; otherwise
  // `path` is written as the bytes arrive and whatever arrived stays there. Missing folders
  // of `path` are created.
  void DownloadToFile(std::string path, bool viaTemporary = true);
  // A body larger than this ends the request with a network error, stopping the transfer
  // (0: Http::Settings::maxBodyBytes).
  void SetMaxBytes(std::uint64_t maxBytes);
  // Overrides Http::Settings for this request.
  void SetTimeouts(long connectTimeoutSeconds, long lowSpeedLimitBytes, long lowSpeedTimeSeconds);

  // Starts the transfer; later calls do nothing.
  HttpRequest& Send();
  // Ends a transfer in flight; it reads as a network error "Request aborted".
  void Abort();

  bool isSent() const;
  bool isDone() const;
  Result result() const;
  bool isNetworkError() const { return result() == Result::NetworkError; }
  bool isHttpError() const { return result() == Result::HttpError; }
  bool Failed() const { return isNetworkError() || isHttpError(); }
  // Empty unless the request failed.
  const std::string& error() const;
  long responseCode() const;
  // 0 to 1 while the size is known, 0 before; 1 once the request has succeeded.
  float downloadProgress() const;
  std::uint64_t downloadedBytes() const;
  // The address asked for until the request is done, then the final one after redirects.
  const std::string& url() const;
  const std::string& method() const;
  // The body received into memory (empty for a download into a file).
  const std::string& text() const;
  std::span<const std::uint8_t> bytes() const;
  std::string TakeBody();
  // A response header by name, case-insensitive; empty when absent.
  std::string GetResponseHeader(std::string_view name) const;

  // co_await request: sends it when not yet sent, resumes in the first task pass where it is
  // done. Awaiting pumps the transfers, so a request also advances in a scene without tasks
  // of its own.
  WaitUntil operator co_await();

 private:
  std::shared_ptr<HttpTransfer> t_;
};

}  // namespace engine
