/*
 * Gives callers a movable handle on an HttpTransfer, which holds the settings, state and received
 * data. Setters fill the transfer, Send starts it and registers it with the shared engine, and the
 * getters read whatever it has reached so far. Awaiting a request sends it if needed and pumps the
 * engine until the result is final. A moved-from request has no transfer, so the methods check for
 * that and fall back to empty values.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "engine/net/Http.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {
// Lets getters that return a reference answer for a request without a transfer.
const std::string kEmpty;
}

HttpRequest::HttpRequest() : t_(std::make_shared<HttpTransfer>()) {}

HttpRequest::HttpRequest(std::string url, std::string method) : HttpRequest() {
  t_->url = std::move(url);
  t_->method = std::move(method);
}

HttpRequest::HttpRequest(HttpRequest&&) noexcept = default;
HttpRequest& HttpRequest::operator=(HttpRequest&&) noexcept = default;
HttpRequest::~HttpRequest() = default;

HttpRequest HttpRequest::Get(std::string url) { return HttpRequest(std::move(url), "GET"); }

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string_view contentType) {
  HttpRequest r(std::move(url), "POST");
  r.SetBody(std::move(body));
  // Goes through the replacing setter, so a caller can still override the type before sending.
  r.SetRequestHeader("Content-Type", contentType);
  return r;
}

HttpRequest HttpRequest::PostForm(std::string url, std::string body) {
  return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded");
}

HttpRequest HttpRequest::PostForm(std::string url, const Fields& fields) {
  return PostForm(std::move(url), FormEncode(fields));
}

std::string HttpRequest::Escape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // The unsigned type matters: bytes from 0x80 up would otherwise be negative and index outside
  // the hex table. Encoding is per byte, so a space becomes %20 and a UTF-8 é becomes %C3%A9.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(hex[c >> 4]);
      out.push_back(hex[c & 15]);
    }
  }
  return out;
}

std::string HttpRequest::FormEncode(const Fields& fields) {
  std::string out;
  for (auto& [name, value] : fields) {
    // Every field adds at least "=", so only the first finds the output empty. The fields a = "1
    // 2" and b = "" give "a=1%202&b=".
    if (!out.empty()) out.push_back('&');
    out += Escape(name);
    out.push_back('=');
    out += Escape(value);
  }
  return out;
}

// Replaces a header whose name matches in any letter case, so each name is held once. The sizes
// are compared first because std::equal reads as many characters from the new name as the old one
// has.
void HttpRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!t_) return;
  for (auto& h : t_->headers) {
    if (h.first.size() == name.size() &&
        std::equal(h.first.begin(), h.first.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        })) {
      h.second = std::string(value);
      return;
    }
  }
  t_->headers.emplace_back(std::string(name), std::string(value));
}

void HttpRequest::SetBody(std::string body) {
  if (!t_) return;
  t_->body = std::move(body);
  t_->hasBody = true;
}

void HttpRequest::DownloadToFile(std::string path, bool viaTemporary) {
  if (!t_) return;
  t_->filePath = std::move(path);
  t_->viaTemporary = viaTemporary;
}

void HttpRequest::SetMaxBytes(std::uint64_t maxBytes) {
  if (t_) t_->maxBytes = maxBytes;
}

void HttpRequest::SetTimeouts(long connectTimeoutSeconds, long lowSpeedLimitBytes,
                              long lowSpeedTimeSeconds) {
  if (!t_) return;
  // The flag marks the three values below as set by the caller.
  t_->customTimeouts = true;
  t_->connectTimeout = connectTimeoutSeconds;
  t_->lowSpeedLimit = lowSpeedLimitBytes;
  t_->lowSpeedTime = lowSpeedTimeSeconds;
}

HttpRequest& HttpRequest::Send() {
  if (!t_ || t_->result != Result::NotSent) return *this;
  // The engine gets a raw pointer while this object keeps ownership. When Start returns false
  // nothing is registered.
  if (t_->Start()) http_detail::AddTransfer(t_.get());
  return *this;
}

void HttpRequest::Abort() {
  if (t_ && t_->result == Result::InProgress) t_->Cancel("Request aborted");
}

bool HttpRequest::isSent() const { return t_ && t_->result != Result::NotSent; }

bool HttpRequest::isDone() const {
  return t_ && t_->result != Result::NotSent && t_->result != Result::InProgress;
}

HttpRequest::Result HttpRequest::result() const { return t_ ? t_->result : Result::NotSent; }

const std::string& HttpRequest::error() const { return t_ ? t_->error : kEmpty; }

long HttpRequest::responseCode() const { return t_ ? t_->responseCode : 0; }

float HttpRequest::downloadProgress() const {
  if (!t_) return 0.0f;
  if (t_->result == Result::Success) return 1.0f;
  // Zero stands for a size not known, which also avoids dividing by it. The clamp below covers
  // more bytes than announced: 150 of 100 reads as 1.
  if (t_->expectedBytes == 0) return 0.0f;
  double p = static_cast<double>(t_->receivedBytes) / static_cast<double>(t_->expectedBytes);
  return static_cast<float>(std::min(p, 1.0));
}

std::uint64_t HttpRequest::downloadedBytes() const { return t_ ? t_->receivedBytes : 0; }

const std::string& HttpRequest::url() const {
  if (!t_) return kEmpty;
  return isDone() && !t_->finalUrl.empty() ? t_->finalUrl : t_->url;
}

const std::string& HttpRequest::method() const { return t_ ? t_->method : kEmpty; }

const std::string& HttpRequest::text() const { return t_ ? t_->received : kEmpty; }

// The span views the transfer's own storage, so it must not be used after TakeBody or once the
// request is gone.
std::span<const std::uint8_t> HttpRequest::bytes() const {
  if (!t_) return {};
  return {reinterpret_cast<const std::uint8_t*>(t_->received.data()), t_->received.size()};
}

// Moves the body out without a copy; text() and bytes() cannot be relied on for it afterwards.
std::string HttpRequest::TakeBody() { return t_ ? std::move(t_->received) : std::string(); }

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
  if (!t_) return {};
  for (auto& [n, v] : t_->responseHeaders) {
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return v;
  }
  return {};
}

WaitUntil HttpRequest::operator co_await() {
  Send();
  // The waiter captures neither this object nor a share of the transfer, so waiting does not keep
  // the transfer alive and the request may be moved meanwhile.
  std::weak_ptr<HttpTransfer> weak = t_;
  return WaitUntil{[weak] {
    // Pumping comes before the check, so a transfer that finishes in this pump ends the wait in
    // the same pass.
    Http::PumpForFrame();
    auto t = weak.lock();
    // A request destroyed while awaited has nothing more to wait for.
    return !t || (t->result != Result::NotSent && t->result != Result::InProgress);
  }};
}

}  // namespace engine
