#include "server/ConfiguratorServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/Log.h"
#include "server/BuildPicture.h"
#include "server/CartPage.h"
#include "server/Catalogue.h"
#include "server/GuardedHttpServer.h"
#include "server/RequestLog.h"
#include "server/Storage.h"
#include "server/StoreFiles.h"

namespace scooter::server {

namespace {

// Connections the kernel holds for the accept loop (it caps this at its somaxconn).
constexpr int kListenBacklog = 1024;

// What the logger needs to know about the request the current worker thread is answering.
struct RequestNote {
  std::chrono::steady_clock::time_point start;
  std::string command;
};
thread_local RequestNote tNote;

std::string JsonError(const std::string& code, const std::string& message) {
  return nlohmann::ordered_json{{"status", "error"}, {"error", code}, {"message", message}}.dump();
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string UtcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

const char* ErrorCode(int status) {
  switch (status) {
    case 400:
      return "bad_request";
    case 404:
      return "not_found";
    case 405:
      return "method_not_allowed";
    case 413:
      return "body_too_large";
    case 414:
      return "address_too_long";
    default:
      return status >= 500 ? "server_error" : "request_refused";
  }
}

std::string ErrorMessage(int status) {
  switch (status) {
    case 404:
      return "Nothing is served at this address";
    case 413:
      return "The body is larger than the server accepts";
    case 414:
      return "The address is too long";
    default:
      return "The request was refused (HTTP " + std::to_string(status) + ")";
  }
}

}  // namespace

// The value of "data" in the raw query. Base64 is placed in these addresses without
// percent-encoding, so "+" means "+" here (not a space); "%XX" escapes are still decoded, and
// a space (from a client that turned "+" into one) is read back as "+".
std::string ConfiguratorServer::DataParameter(std::string_view target) {
  size_t q = target.find('?');
  if (q == std::string_view::npos) return {};
  std::string_view query = target.substr(q + 1);
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    if (pair.substr(0, 5) == "data=") {
      std::string out;
      std::string_view v = pair.substr(5);
      for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '%' && i + 2 < v.size() + 0 && HexValue(v[i + 1]) >= 0 &&
            HexValue(v[i + 2]) >= 0) {
          out += static_cast<char>(HexValue(v[i + 1]) * 16 + HexValue(v[i + 2]));
          i += 2;
        } else {
          out += v[i];
        }
      }
      for (char& c : out)
        if (c == ' ') c = '+';
      return out;
    }
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

struct ConfiguratorServer::Impl {
  Impl(const Catalogue& c, Storage& s, CommandProcessor::Options o, Settings st, RequestLog& l)
      : catalogue(c),
        storage(s),
        options(o),
        processor(c, s, std::move(o)),
        settings(std::move(st)),
        log(l),
        store(settings.storeDir),
        pictures(c, settings.screensDir),
        cart(c) {}

  int64_t Now() const {
    if (options.clock) return options.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  void Routes();

  const Catalogue& catalogue;
  Storage& storage;
  CommandProcessor::Options options;
  CommandProcessor processor;
  Settings settings;
  RequestLog& log;
  StoreFiles store;
  BuildPicture pictures;
  CartPage cart;
  GuardedHttpServer http;
  std::thread thread;
  std::atomic<bool> stopRequested{false}, listenStarted{false}, listenDone{false};
};

void ConfiguratorServer::Impl::Routes() {
  http.set_tcp_nodelay(true);
  http.set_payload_max_length(settings.maxBodyBytes);
  int threads = settings.threads > 0 ? settings.threads : Settings().threads;
  http.SetThreads(static_cast<size_t>(threads));
  // A worker ends its connection when others wait, so a long keep-alive costs no one.
  http.set_keep_alive_max_count(static_cast<size_t>(std::max(1, settings.keepAliveRequests)));
  http.set_keep_alive_timeout(settings.keepAliveSeconds);
  GuardedHttpServer::Guard guard;
  guard.requestTimeout = std::chrono::milliseconds(settings.requestTimeoutMs);
  guard.slowAfter = std::chrono::milliseconds(settings.slowAfterMs);
  guard.maxSlowPerAddress =
      settings.maxSlowPerAddress > 0 ? settings.maxSlowPerAddress : std::max(1, threads / 4);
  http.SetGuard(guard);

  http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
    GuardedHttpServer::RequestRead();
    tNote.start = std::chrono::steady_clock::now();
    tNote.command.clear();
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The protocol: every command is a POST of the envelope to "/", whatever the content type
  // ("application/json" or the form post's "application/x-www-form-urlencoded").
  http.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
    CommandProcessor::Answer a;
    try {
      a = processor.Handle(req.body);
    } catch (const StorageError& e) {
      engine::Log::Error(std::string("storage: ") + e.what());
      a = {503, JsonError("storage_unavailable", "The server cannot reach its database"), {}};
    }
    tNote.command = a.command;
    res.status = a.status;
    res.set_content(a.body, "application/json");
  });

  http.Get("/files/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
    StoreFiles::Result r = store.Get(req.matches[1].str(), req.get_header_value("If-None-Match"));
    res.status = r.status;
    if (!r.etag.empty()) {
      res.set_header("ETag", r.etag);
      res.set_header("Cache-Control", "no-cache");
    }
    if (r.status == 200) res.set_content(*r.body, r.contentType);
  });

  http.Get("/image.php", [this](const httplib::Request& req, httplib::Response& res) {
    BuildPicture::Result r = pictures.Render(DataParameter(req.target));
    res.status = r.status;
    res.set_content(r.body, r.contentType);
  });

  http.Get("/configurator-cart/?", [this](const httplib::Request& req, httplib::Response& res) {
    std::string currency = req.has_param("currency") ? req.get_param_value("currency") : "AUD";
    CartPage::Result r = cart.Cart(DataParameter(req.target), currency);
    res.status = r.status;
    res.set_content(r.html, "text/html; charset=utf-8");
  });

  http.Get("/sale/?", [this](const httplib::Request&, httplib::Response& res) {
    CartPage::Promotion promo;
    try {
      promo = {storage.GetSetting("promo_image").value_or(""),
               storage.GetSetting("promo_code").value_or(""),
               storage.GetSetting("promo_start").value_or(""),
               storage.GetSetting("promo_end").value_or("")};
    } catch (const StorageError& e) {
      engine::Log::Error(std::string("storage: ") + e.what());  // the page shows no code
    }
    res.set_content(cart.Sale(promo, Now()), "text/html; charset=utf-8");
  });

  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty())
      res.set_content(JsonError(ErrorCode(res.status), ErrorMessage(res.status)),
                      "application/json");
  });

  http.set_exception_handler(
      [](const httplib::Request&, httplib::Response& res, std::exception_ptr ep) {
        try {
          std::rethrow_exception(ep);
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("request failed: ") + e.what());
        } catch (...) {
          engine::Log::Error("request failed");
        }
        res.status = 500;
        res.set_content(JsonError("server_error", "The request could not be answered"),
                        "application/json");
      });

  // The path only: queries carry cart and picture data, bodies carry passwords and tokens.
  http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tNote.start)
            .count();
    std::string path = req.path.size() > 200 ? req.path.substr(0, 200) + "..." : req.path;
    for (char& c : path)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    char timing[32];
    std::snprintf(timing, sizeof timing, "%.1fms", ms);
    std::string line = UtcNow() + " " + req.remote_addr + " " + req.method + " " + path;
    if (!tNote.command.empty()) line += " command=" + tNote.command;
    line +=
        " " + std::to_string(res.status) + " " + std::to_string(res.body.size()) + "B " + timing;
    log.Write(line);
  });
}

ConfiguratorServer::ConfiguratorServer(const Catalogue& catalogue, Storage& storage,
                                       CommandProcessor::Options options, Settings settings,
                                       RequestLog& log)
    : impl_(std::make_unique<Impl>(catalogue, storage, std::move(options), std::move(settings),
                                   log)) {
  impl_->Routes();
}

ConfiguratorServer::~ConfiguratorServer() { StopAndWait(); }

int ConfiguratorServer::Bind(const std::string& host, int port) {
  int bound = port == 0 ? impl_->http.bind_to_any_port(host)
                        : (impl_->http.bind_to_port(host, port) ? port : -1);
  if (bound > 0 && !impl_->http.SetListenBacklog(kListenBacklog))
    engine::Log::Warning("Could not widen the listen backlog");
  return bound;
}

bool ConfiguratorServer::Listen() {
  // The server's own stop acts only on a running server. A Stop() that came before this point
  // is carried out by a helper once the server runs (which also closes the socket); one that
  // comes later waits in Stop() until the server runs.
  impl_->listenStarted = true;
  std::thread lateStop;
  if (impl_->stopRequested) {
    lateStop = std::thread([this] {
      while (!impl_->http.is_running() && !impl_->listenDone) std::this_thread::yield();
      impl_->http.stop();
    });
  }
  bool ok = impl_->http.listen_after_bind();
  impl_->listenDone = true;
  if (lateStop.joinable()) lateStop.join();
  return ok;
}

void ConfiguratorServer::Stop() {
  impl_->stopRequested = true;
  while (impl_->listenStarted && !impl_->listenDone && !impl_->http.is_running())
    std::this_thread::yield();
  impl_->http.stop();
}

void ConfiguratorServer::StopAndWait() {
  Stop();
  // Listen() returns once its worker threads have finished their requests.
  if (impl_->thread.joinable()) impl_->thread.join();
}

int ConfiguratorServer::Start(const std::string& host, int port) {
  int bound = Bind(host, port);
  if (bound <= 0) return -1;
  impl_->thread = std::thread([this] { Listen(); });
  return bound;
}

}  // namespace scooter::server
