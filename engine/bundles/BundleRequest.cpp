/*
 * Drives one bundle fetch as a small state machine that moves from NotSent, through Downloading if
 * the bundle comes over a transfer, to Done. Start tries the cache, then a local file, then a
 * transfer; Advance finishes the transfer when it is polled. Nothing runs in the background here:
 * the accessors and the awaited condition call Advance, so a request that nobody polls stays in
 * Downloading. Bytes from all three sources go through Open, which decides between a bundle and a
 * data error.
 */
#include "engine/bundles/BundleRequest.h"

#include <cctype>

#include "engine/bundles/BundleCache.h"
#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"

namespace engine {

struct BundleRequest::State {
  enum class Phase { NotSent, Downloading, Done };
  enum class Outcome { None, Bundle, NetworkError, HttpError, DataError };

  std::string path;
  std::string cacheName;
  Hash128 hash;
  Phase phase = Phase::NotSent;
  Outcome outcome = Outcome::None;
  std::string error;
  std::string finalUrl;
  bool fromCache = false;
  HttpRequest http;
  std::unique_ptr<AssetBundle> bundle;

  bool UsesCache() const { return !cacheName.empty() && !hash.IsZero(); }

  std::string BundleName() const {
    // The last path part names the bundle: "store/Android/deck1" gives "deck1".
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
  }

  void Fail(Outcome o, std::string why) {
    outcome = o;
    error = std::move(why);
    phase = Phase::Done;
  }

  void Open(std::string bytes) {
    std::string why;
    bundle = AssetBundle::LoadFromMemory(std::move(bytes), BundleName(), &why);
    if (bundle) {
      outcome = Outcome::Bundle;
      phase = Phase::Done;
    } else {
      Fail(Outcome::DataError, why);
    }
  }

  void Start();
  void Advance();
};

namespace {
bool IsAddress(const std::string& s) {
  std::string head;
  for (char c : s.substr(0, 8))
    head.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0 ||
         head.rfind("file://", 0) == 0;
}
}  // namespace

void BundleRequest::State::Start() {
  finalUrl = path;
  if (UsesCache()) {
    if (auto cached = BundleCache::Load(cacheName, hash)) {
      Open(std::move(*cached));
      if (outcome == Outcome::Bundle) {
        fromCache = true;
        return;
      }
      // A damaged copy is dropped and fetched again.
      Log::Warning("Bundle cache: dropping damaged copy of " + cacheName + ": " + error);
      // This drops the whole folder of the name. The fields below must then go back to their
      // unsent values, because Open has already set Done and DataError, and a later success would
      // not clear the error text.
      BundleCache::Remove(cacheName);
      bundle.reset();
      outcome = Outcome::None;
      error.clear();
      phase = Phase::NotSent;
    }
  }
  if (!IsAddress(path)) {
    // A local file is read and opened within Send. It may be served from the cache above, but it
    // is not stored there.
    auto bytes =
        Files::ReadAllBytes(path, static_cast<size_t>(AssetBundle::limits().maxTotalBytes));
    if (!bytes)
      Fail(Outcome::NetworkError, "Could not read " + path);
    else
      Open(std::move(*bytes));
    return;
  }
  http = HttpRequest::Get(path);
  // Nothing bigger than a bundle may open is worth holding in memory.
  http.SetMaxBytes(AssetBundle::MaxDownloadBytes());
  http.Send();
  phase = Phase::Downloading;
  // Picks up a transfer that is already done, without waiting for the next poll.
  Advance();
}

void BundleRequest::State::Advance() {
  // Makes repeated polling harmless: before Send and after the end this returns at once, so the
  // body is taken and opened a single time.
  if (phase != Phase::Downloading || !http.isDone()) return;
  finalUrl = http.url();
  if (http.isNetworkError()) return Fail(Outcome::NetworkError, http.error());
  if (http.isHttpError()) return Fail(Outcome::HttpError, http.error());
  std::string body = http.TakeBody();
  if (UsesCache()) {
    // Open consumes its argument, so it gets a copy here and the body is still there to store.
    // Storing waits for a successful open, which keeps unreadable bytes out of the cache. A failed
    // store does not fail the request.
    Open(body);
    if (outcome == Outcome::Bundle) BundleCache::Store(cacheName, hash, body);
  } else {
    Open(std::move(body));
  }
  http = HttpRequest();
}

BundleRequest::BundleRequest(std::shared_ptr<State> s) : s_(std::move(s)) {}
BundleRequest::BundleRequest(BundleRequest&&) noexcept = default;
BundleRequest& BundleRequest::operator=(BundleRequest&&) noexcept = default;
BundleRequest::~BundleRequest() = default;

BundleRequest BundleRequest::Get(std::string pathOrUrl) {
  auto s = std::make_shared<State>();
  s->path = std::move(pathOrUrl);
  return BundleRequest(std::move(s));
}

BundleRequest BundleRequest::Get(std::string pathOrUrl, std::string cacheName,
                                 const Hash128& hash) {
  auto s = std::make_shared<State>();
  s->path = std::move(pathOrUrl);
  s->cacheName = std::move(cacheName);
  s->hash = hash;
  return BundleRequest(std::move(s));
}

BundleRequest& BundleRequest::Send() {
  if (s_ && s_->phase == State::Phase::NotSent) s_->Start();
  return *this;
}

bool BundleRequest::isDone() {
  // A moved-from request counts as done, so polling loops end; its failure flags stay false.
  if (!s_) return true;
  s_->Advance();
  return s_->phase == State::Phase::Done;
}

bool BundleRequest::isNetworkError() {
  return isDone() && s_ && s_->outcome == State::Outcome::NetworkError;
}
bool BundleRequest::isHttpError() {
  return isDone() && s_ && s_->outcome == State::Outcome::HttpError;
}
bool BundleRequest::isDataError() {
  return isDone() && s_ && s_->outcome == State::Outcome::DataError;
}

const std::string& BundleRequest::error() {
  static const std::string empty;
  isDone();
  return s_ ? s_->error : empty;
}

const std::string& BundleRequest::url() {
  static const std::string empty;
  isDone();
  return s_ ? s_->finalUrl.empty() ? s_->path : s_->finalUrl : empty;
}

float BundleRequest::downloadProgress() {
  if (!s_) return 0.0f;
  if (isDone()) return s_->outcome == State::Outcome::Bundle ? 1.0f : 0.0f;
  return s_->phase == State::Phase::Downloading ? s_->http.downloadProgress() : 0.0f;
}

bool BundleRequest::fromCache() { return isDone() && s_ && s_->fromCache; }

std::unique_ptr<AssetBundle> BundleRequest::TakeBundle() {
  if (!isDone() || !s_) return nullptr;
  // Moving the pointer out makes a second call return null, while the outcome stays Bundle and the
  // progress stays 1.
  return std::move(s_->bundle);
}

WaitUntil BundleRequest::operator co_await() {
  Send();
  // The condition holds only a weak pointer, so a pending wait does not keep the state alive. Once
  // the request is destroyed, the lock fails and the wait ends.
  std::weak_ptr<State> weak = s_;
  return WaitUntil{[weak] {
    Http::PumpForFrame();
    auto s = weak.lock();
    if (!s) return true;
    s->Advance();
    return s->phase == State::Phase::Done;
  }};
}

}  // namespace engine
