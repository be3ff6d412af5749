/*
 * Gives a test a real server to talk to and cleans up after it. ServerFixture makes a temporary
 * folder, loads the catalogue, opens and seeds storage and starts the server; requests then go
 * through HttpClient to its url and come back as an HttpResponse, which ParseAnswer turns into
 * JSON. A test that wants PostgreSQL passes the address() of a PgScratchSchema, which has to
 * outlive the fixture. Setup problems show up as non-fatal gtest failures or in error(), so a test
 * must check before it relies on the result.
 */
#pragma once

// Helpers shared by the server's tests: temporary folders, an HTTP client over libcurl, a
// scratch PostgreSQL schema, and the fixture catalogue's location.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <atomic>
#include <mutex>

#include "engine/device/PasswordHash.h"
#include "engine/json/JsonBuilder.h"
#include "engine/json/JsonNode.h"
#include "engine/text/TextEncoding.h"
#include "server/Catalogue.h"
#include "server/ConfiguratorServer.h"
#include "server/RequestLog.h"
#include "server/SeedBuilds.h"
#include "server/Storage.h"

namespace scooter::server::testing {

inline std::string TestdataDir() { return SERVER_TESTDATA_DIR; }
inline std::string FixtureCatalogueDir() { return TestdataDir() + "/catalogue"; }

struct TempDir {
  std::string path;
  TempDir() {
    // mkdtemp overwrites the six X characters in place, so the template has to be a writable
    // buffer.
    std::string tmpl = (std::filesystem::temp_directory_path() / "server_test_XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

struct HttpResponse {
  long status = 0;  // 0: no answer (transport error)
  std::string body;
  std::map<std::string, std::string> headers;  // names lower-cased
  // The name must be given in lower case, as OnHeader stores it. An absent header and an empty one
  // both give an empty string.
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

// Blocking HTTP requests through libcurl, to 127.0.0.1 only.
class HttpClient {
 public:
  static HttpResponse Post(const std::string& url, const std::string& body,
                           const std::string& contentType = "application/json") {
    return Perform(url, &body, {"Content-Type: " + contentType});
  }
  static HttpResponse Get(const std::string& url, const std::vector<std::string>& headers = {}) {
    return Perform(url, nullptr, headers);
  }

 private:
  // libcurl may deliver a body in several pieces, so each is appended. Returning anything but the
  // byte count would abort the transfer.
  static size_t OnBody(char* data, size_t size, size_t n, void* out) {
    static_cast<std::string*>(out)->append(data, size * n);
    return size * n;
  }
  // Receives one header line at a time, not zero-terminated. "Content-Type: text/plain" is stored
  // as content-type with the value text/plain; a line without a colon, such as the closing blank
  // one, is skipped. A repeated name keeps its last value.
  static size_t OnHeader(char* data, size_t size, size_t n, void* out) {
    std::string line(data, size * n);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
      while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.pop_back();
      (*static_cast<std::map<std::string, std::string>*>(out))[name] = value;
    }
    return size * n;
  }
  // A null body makes a GET; a non-null one makes a POST even when it is empty. After a failed
  // transfer status stays 0, but body and headers may hold what had already arrived.
  static HttpResponse Perform(const std::string& url, const std::string* body,
                              const std::vector<std::string>& headers) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    curl_slist* list = nullptr;
    for (auto& h : headers) list = curl_slist_append(list, h.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpClient::OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpClient::OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &r.headers);
    // Overrides proxy settings from the environment, which could divert loopback requests.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);    // a stuck server fails the test, not CI
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);  // send "../" as written
    if (body) {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      // libcurl keeps this pointer without copying, so the body must live until the transfer ends.
      // The explicit size lets it contain zero bytes.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body->data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
    }
    if (curl_easy_perform(curl) == CURLE_OK)
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return r;
  }
};

// A scratch schema in the PostgreSQL server named by SCOOTER_TEST_PG, dropped afterwards.
// address() is empty when no server is configured.
class PgScratchSchema {
 public:
  // A failed connection or CREATE SCHEMA also leaves address() empty; then configured() is true
  // and error() holds the reason.
  PgScratchSchema() {
    const char* base = std::getenv("SCOOTER_TEST_PG");
    if (!base || !*base) return;
    base_ = base;
    admin_ = PQconnectdb(base_.c_str());
    if (PQstatus(admin_) != CONNECTION_OK) {
      error_ = PQerrorMessage(admin_);
      return;
    }
    PQclear(PQexec(admin_, "SET client_min_messages = warning"));
    std::string token = engine::PasswordHash::RandomToken(9);
    // The name goes into SQL unquoted, so other characters become x and the t_ prefix makes it
    // start with a letter. Lower case matches how PostgreSQL folds unquoted names.
    for (char& c : token)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = 'x';
    schema_ = "t_" + token;
    for (char& c : schema_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    PGresult* r = PQexec(admin_, ("CREATE SCHEMA " + schema_).c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) error_ = PQerrorMessage(admin_);
    PQclear(r);
    if (!error_.empty()) return;
    // Makes the new schema the search path of connections opened with this address. %3D is an
    // encoded equals sign: a base without a query gets ?options=-csearch_path%3Dt_ab, one with a
    // query gets the same after an ampersand.
    address_ = base_ + (base_.find('?') == std::string::npos ? "?" : "&") +
               "options=-csearch_path%3D" + schema_;
  }
  ~PgScratchSchema() {
    if (admin_ && !schema_.empty())
      PQclear(PQexec(admin_, ("DROP SCHEMA " + schema_ + " CASCADE").c_str()));
    // libpq returns a connection object even when connecting fails, and that must be freed too.
    if (admin_) PQfinish(admin_);
  }
  PgScratchSchema(const PgScratchSchema&) = delete;
  PgScratchSchema& operator=(const PgScratchSchema&) = delete;

  bool configured() const { return !base_.empty(); }
  const std::string& error() const { return error_; }
  const std::string& address() const { return address_; }

 private:
  std::string base_, schema_, address_, error_;
  PGconn* admin_ = nullptr;
};

// A server on 127.0.0.1 with the fixture catalogue, seeded SQLite storage (or the given
// database), an empty store and screens folder, a clock the test moves, and the request log
// captured.
class ServerFixture {
 public:
  // An empty dbAddress selects SQLite, so the address() of an unconfigured PgScratchSchema
  // silently does the same.
  explicit ServerFixture(std::string dbAddress = "",
                         std::function<void(ConfiguratorServer::Settings&)> adjust = nullptr) {
    storeDir = dir.path + "/store";
    screensDir = dir.path + "/screens";
    std::filesystem::create_directories(storeDir);
    std::filesystem::create_directories(screensDir);
    std::string error;
    catalogue = Catalogue::Load(FixtureCatalogueDir(), &error);
    EXPECT_TRUE(catalogue) << error;
    if (dbAddress.empty()) dbAddress = "sqlite:" + dir.path + "/server.db";
    storage = Storage::Open(dbAddress, &error);
    EXPECT_TRUE(storage) << error;
    // EXPECT_TRUE does not leave the constructor, so this does; server then stays null and url
    // empty.
    if (!catalogue || !storage) return;
    storage->SeedOnce(SeedBuilds::For(*catalogue, FixtureCatalogueDir()), now);
    log.SetSink([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex);
      logLines.push_back(line);
    });
    CommandProcessor::Options options;
    options.clock = [this] { return now.load(); };
    ConfiguratorServer::Settings settings{storeDir, screensDir, 1 << 20, 4};
    if (adjust) adjust(settings);
    server = std::make_unique<ConfiguratorServer>(*catalogue, *storage, options, settings, log);
    // Port 0 lets the system pick a free port, so fixtures running side by side do not collide.
    int port = server->Start("127.0.0.1", 0);
    EXPECT_GT(port, 0);
    url = "http://127.0.0.1:" + std::to_string(port);
  }
  // Stops the server while the storage, catalogue and log it was given still exist.
  ~ServerFixture() {
    if (server) server->Stop();
    server.reset();
  }

  // Posts a body as the configurator does: encoded as ASCII first.
  HttpResponse Post(const std::string& body,
                    const std::string& contentType = "application/json") const {
    return HttpClient::Post(url + "/", engine::TextEncoding::ToAscii(body), contentType);
  }
  HttpResponse Get(const std::string& path, const std::vector<std::string>& headers = {}) const {
    return HttpClient::Get(url + path, headers);
  }
  std::vector<std::string> LogLines() {
    std::lock_guard<std::mutex> lock(logMutex);
    return logLines;
  }

  // Declared first and so destroyed last: the folder goes only after the storage that may keep its
  // database there.
  TempDir dir;
  std::string storeDir, screensDir, url;
  // Atomic, so a test can move the time while the server's clock callback reads it.
  std::atomic<int64_t> now{1800000000};
  std::unique_ptr<Catalogue> catalogue;
  std::unique_ptr<Storage> storage;
  RequestLog log{nullptr};
  std::mutex logMutex;
  std::vector<std::string> logLines;
  std::unique_ptr<ConfiguratorServer> server;
};

// Parses an answer; a null document fails the calling test.
inline std::unique_ptr<engine::JsonDocument> ParseAnswer(const HttpResponse& r) {
  auto doc = engine::JsonDocument::Parse(r.body);
  // The failure is not fatal, so the caller still receives the null pointer and must check it.
  EXPECT_TRUE(doc) << "not JSON: " << r.body;
  return doc;
}

}  // namespace scooter::server::testing
