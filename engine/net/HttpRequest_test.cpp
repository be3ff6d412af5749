/*
 * Runs HttpRequest end to end against a cpp-httplib server in the same process. The fixture gives
 * the server its own thread and owns a scene; a test builds a request, then steps the scene
 * through RunUntil, which is what moves transfers and the tasks awaiting them forward. Handlers
 * run on server threads, so what they record comes back through the mutex in Seen or an atomic
 * counter. Two promises let a test hold a response open, and TearDown satisfies them before it
 * stops the server because a handler may still be waiting.
 */
#include "engine/net/HttpRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/PixelBuffer.h"
#include "engine/render/Texture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives the tests a component to start tasks on, so that a task's life hangs on something a test
// can stop or destroy.
class Holder : public Component {
  ENGINE_COMPONENT(Holder)
};

// What the server saw of the last request.
struct Seen {
  // Handlers write the fields under this lock on a server thread; tests take it before reading
  // them back.
  std::mutex m;
  std::string body, contentType, custom, method;
  // The form field "name" after decoding; empty when the body carries no such field.
  std::string formName;
};

// A cpp-httplib server on 127.0.0.1 and a scene to step, for each test.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Small writes leave at once rather than being held back to be joined with later ones.
    server_.set_tcp_nodelay(true);
    // One request per connection, so stopping the server never waits on an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(seen_.m);
      seen_.body = req.body;
      seen_.method = req.method;
      seen_.contentType = req.get_header_value("Content-Type");
      seen_.custom = req.get_header_value("X-Build");
      seen_.formName = req.get_param_value("name");
      res.set_content("answer", "text/plain");
    });
    server_.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      PixelBuffer px;
      px.width = 3;
      px.height = 2;
      // Four bytes a pixel: 3 * 2 * 4 = 24 bytes, all of value 200.
      px.data.assign(3 * 2 * 4, 200);
      auto png = ImageCodec::EncodePNG(px);
      res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    server_.Get("/old",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/new"); });
    server_.Get("/new", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("moved here", "text/plain");
    });
    // Sends the first half, then holds the rest until the test releases it.
    server_.Get("/halves", [this](const httplib::Request&, httplib::Response& res) {
      // Giving the size up front announces the body's length, which the client needs to work out
      // its progress.
      res.set_content_provider(payload_.size(), "application/octet-stream",
                               [this](size_t offset, size_t, httplib::DataSink& sink) {
                                 size_t half = payload_.size() / 2;
                                 // The provider is called again until the whole length is out.
                                 // With 262144 bytes the first call has offset 0 and writes
                                 // 131072; the next has offset 131072 and takes the waiting
                                 // branch.
                                 if (offset < half) {
                                   sink.write(payload_.data(), half);
                                 } else {
                                   // The time limit keeps a test that fails before releasing from
                                   // blocking this thread for good. Once released, the future
                                   // stays ready, so later requests in the same test pass straight
                                   // through.
                                   releaseHalf_.wait_for(std::chrono::seconds(20));
                                   sink.write(payload_.data() + offset, payload_.size() - offset);
                                 }
                                 return true;
                               });
    });
    // A body of no announced length, 1 MB a chunk, until `chunkedBytes_` or the client
    // goes; `chunkedSent_` counts what the client took.
    server_.Get("/chunked", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider(
          "application/octet-stream", [this](size_t offset, httplib::DataSink& sink) {
            // done() closes the chunked body properly, so the client sees a complete response
            // rather than a broken connection.
            if (offset >= chunkedBytes_) {
              sink.done();
              return true;
            }
            // The last chunk is cut to what is left: 262144 bytes go out as one short chunk, 3 <<
            // 20 bytes as three full ones.
            std::string chunk(std::min<size_t>(1 << 20, chunkedBytes_ - offset), 'c');
            // A failed write means the client has gone; returning false ends the response, and the
            // chunk is not counted.
            if (!sink.write(chunk.data(), chunk.size())) return false;
            chunkedSent_ += chunk.size();
            return true;
          });
    });
    // Answers nothing until the test ends.
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      releaseStall_.wait_for(std::chrono::seconds(20));
      res.set_content("late", "text/plain");
    });
    payload_.resize(256 * 1024);
    // The pattern repeats every 251 bytes, which does not divide a power-of-two buffer size, so a
    // block that is lost, doubled or moved shows up when the payload is compared.
    for (size_t i = 0; i < payload_.size(); ++i) payload_[i] = static_cast<char>((i * 7) % 251);
    // Both futures must exist before the server thread starts, because the handlers read them.
    releaseHalf_ = halfPromise_.get_future().share();
    releaseStall_ = stallPromise_.get_future().share();

    // Any free port will do, so test runs side by side do not collide. Binding here, before the
    // thread starts, means Url() has the port from the beginning.
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only reaches a server that is already accepting.
    while (!server_.is_running()) std::this_thread::yield();
    // The scene owns the component; this is only a pointer to it.
    holder_ = scene_.CreateNode("Net")->AddComponent<Holder>();
    // The process id keeps test processes that run at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("net_test_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }

  void TearDown() override {
    // Both promises come before stop(): a handler still waiting on one would hold up the join for
    // as much as twenty seconds.
    Release(halfPromise_);
    Release(stallPromise_);
    server_.stop();
    // stop() makes listen_after_bind() return, which ends the thread. It has to be joined before
    // the fixture goes, as destroying a joinable std::thread terminates the program.
    thread_.join();
    fs::remove_all(dir_);
  }

  // Setting a promise twice throws, and the catch makes a second call harmless: a test may release
  // early and TearDown still releases again.
  static void Release(std::promise<void>& p) {
    try {
      p.set_value();
    } catch (const std::future_error&) {
    }
  }

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // Steps frames until `done`; between frames waits for socket activity as a display would
  // wait for the next frame.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 3000) {
    // The condition is checked after the step, so at least one frame runs. The frame limit turns a
    // request that does not end into a failed test instead of a hang.
    for (int i = 0; i < maxFrames; ++i) {
      scene_.Step(1.0f / 60.0f);
      if (done()) return true;
      Http::WaitForActivity(10);
    }
    return false;
  }

  // Sends the request from a task that awaits it and runs the frames until it is done.
  void AwaitInTask(HttpRequest& req) {
    bool finished = false;
    // The lambda takes its state as parameters and captures nothing. Parameters are kept in the
    // coroutine's frame, but captures would live in the lambda object, which is gone at the end of
    // this statement while the task still runs.
    holder_->StartTask([](HttpRequest& r, bool& f) -> Task {
      co_await r;
      f = true;
    }(req, finished));
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    EXPECT_TRUE(req.isDone());
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  Seen seen_;
  std::string payload_;
  // Set before the request is sent, since the handler reads it on a server thread without a lock.
  size_t chunkedBytes_ = 0;
  // Atomic because a server thread adds to it while the test may be reading.
  std::atomic<size_t> chunkedSent_{0};
  std::promise<void> halfPromise_, stallPromise_;
  // Shared, so that several handler calls can wait on the same signal.
  std::shared_future<void> releaseHalf_, releaseStall_;
  Scene scene_;
  Holder* holder_ = nullptr;
  fs::path dir_;
};

TEST_F(HttpTest, RawPostBodyAndHeadersArriveExactly) {
  std::string body = "{\"command\": \"login\"}\n";
  // A zero byte in the middle would cut the body short if it were handled as a C string anywhere
  // on the way; the 0xff after it is not valid UTF-8 either.
  body.push_back('\0');
  body += "\x01\xff tail";
  auto req = HttpRequest::Post(Url("/echo"), body, "application/json");
  req.SetRequestHeader("X-Build", "42 \"quoted\"");
  AwaitInTask(req);

  EXPECT_EQ(req.result(), HttpRequest::Result::Success);
  EXPECT_FALSE(req.Failed());
  EXPECT_EQ(req.error(), "");
  EXPECT_EQ(req.responseCode(), 200);
  EXPECT_EQ(req.text(), "answer");
  // Asked for in lower case on purpose: header names compare without regard to case.
  EXPECT_EQ(req.GetResponseHeader("content-type"), "text/plain");
  std::lock_guard lock(seen_.m);
  EXPECT_EQ(seen_.method, "POST");
  EXPECT_EQ(seen_.body, body);
  EXPECT_EQ(seen_.contentType, "application/json");
  EXPECT_EQ(seen_.custom, "42 \"quoted\"");
}

TEST_F(HttpTest, FormPostCarriesItsContentType) {
  // A single string is sent exactly as given and only labelled as a form; nothing in it is
  // escaped.
  auto raw = HttpRequest::PostForm(Url("/echo"), "{\"command\": \"save_config\"}");
  AwaitInTask(raw);
  {
    // The inner block lets go of the lock before the next request, whose handler needs the same
    // mutex to answer.
    std::lock_guard lock(seen_.m);
    EXPECT_EQ(seen_.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen_.body, "{\"command\": \"save_config\"}");
  }
  auto fields = HttpRequest::PostForm(Url("/echo"), {{"name", "A b&c=d \xc3\xbc"}, {"x", "1"}});
  AwaitInTask(fields);
  std::lock_guard lock(seen_.m);
  // Inside a value the space becomes %20, "&" %26, "=" %3D and the two bytes of the last letter
  // %C3%BC. The "=" and "&" that separate names, values and fields stay as they are.
  EXPECT_EQ(seen_.body, "name=A%20b%26c%3Dd%20%C3%BC&x=1");
  EXPECT_EQ(seen_.formName, "A b&c=d \xc3\xbc");
}

TEST_F(HttpTest, GetIntoMemoryReportsProgressFrameByFrame) {
  auto req = HttpRequest::Get(Url("/halves"));
  std::vector<float> reports;
  bool finished = false;
  holder_->StartTask(
      [](HttpRequest& r, std::vector<float>& out, bool& f, std::promise<void>& release) -> Task {
        r.Send();
        bool released = false;
        // The task polls once a frame instead of awaiting the request, so it can see the values in
        // between.
        while (!r.isDone()) {
          out.push_back(r.downloadProgress());
          // The flag keeps the promise from being set a second time on a later frame, which would
          // throw.
          if (!released && r.downloadProgress() > 0.0f) {
            release.set_value();  // half has arrived: let the rest come
            released = true;
          }
          co_await NextFrame{};
        }
        out.push_back(r.downloadProgress());
        f = true;
      }(req, reports, finished, halfPromise_));
  ASSERT_TRUE(RunUntil([&] { return finished; }));

  EXPECT_EQ(req.text(), payload_);
  EXPECT_EQ(req.downloadedBytes(), payload_.size());
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), 0.0f);  // reported in the step that sent it
  EXPECT_EQ(reports.back(), 1.0f);
  EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
  // The half that the server holds back leaves 131072 of 262144 bytes, a progress of 0.5, so some
  // report has to fall near it.
  EXPECT_TRUE(
      std::any_of(reports.begin(), reports.end(), [](float p) { return p > 0.4f && p < 0.6f; }));
}

TEST_F(HttpTest, GetIntoFileReplacesTheFileOnlyOnSuccess) {
  // None of the directories below dir_ exist yet; the download has to create them.
  fs::path target = dir_ / "ab" / "decks" / "deck1";
  auto req = HttpRequest::Get(Url("/halves"));
  req.DownloadToFile(target.string());
  // Released before sending, so the handler does not wait between the halves.
  Release(halfPromise_);
  AwaitInTask(req);
  ASSERT_EQ(req.result(), HttpRequest::Result::Success) << req.error();
  EXPECT_EQ(req.text(), "");  // nothing kept in memory
  std::ifstream in(target, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, payload_);

  // A failed download leaves the earlier file as it was and no temporary file behind.
  auto missing = HttpRequest::Get(Url("/missing"));
  missing.DownloadToFile(target.string());
  AwaitInTask(missing);
  EXPECT_TRUE(missing.isHttpError());
  std::ifstream again(target, std::ios::binary);
  std::string after((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after, payload_);
  int files = 0;
  // Adds one for each regular file; a temporary file left beside the target would make it two.
  for (auto& e : fs::directory_iterator(target.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST_F(HttpTest, DirectFileDownloadKeepsWhatArrived) {
  fs::path target = dir_ / "error-body.txt";
  auto req = HttpRequest::Get(Url("/missing"));
  // With false the body goes straight into the target, so even the body of a 404 stays there; no
  // temporary file is involved that a failure would remove.
  req.DownloadToFile(target.string(), false);
  AwaitInTask(req);
  EXPECT_TRUE(req.isHttpError());
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "no such thing");
}

TEST_F(HttpTest, RefusedConnectionSetsTheNetworkErrorFlag) {
  // A bound socket that never listens: connecting to it is refused.
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the system for a free port, and getsockname then tells which one. The socket stays
  // open until the request is over, so no other program can take the port meanwhile.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  socklen_t len = sizeof addr;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  // The port is stored in network byte order and must be turned round before it is printed into
  // the address.
  auto req = HttpRequest::Post("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/",
                               "{}", "application/json");
  AwaitInTask(req);
  ::close(s);
  EXPECT_TRUE(req.isNetworkError());
  EXPECT_FALSE(req.isHttpError());
  // Leaves out the first letter so that both "Connection" and "connect" match.
  EXPECT_NE(req.error().find("onnect"), std::string::npos) << req.error();
}

TEST_F(HttpTest, NotFoundSetsTheHttpErrorFlagWithItsStatusLine) {
  auto req = HttpRequest::Get(Url("/missing"));
  AwaitInTask(req);
  EXPECT_TRUE(req.isHttpError());
  EXPECT_FALSE(req.isNetworkError());
  EXPECT_EQ(req.responseCode(), 404);
  EXPECT_EQ(req.error(), "HTTP/1.1 404 Not Found");
  // An HTTP error still keeps the body the server sent with it.
  EXPECT_EQ(req.text(), "no such thing");
}

TEST_F(HttpTest, BodyDecodesAsAPicture) {
  auto req = HttpRequest::Get(Url("/picture.png"));
  AwaitInTask(req);
  std::string error;
  auto t = Texture::FromImage(req.bytes(), false, true, &error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->width(), 3);
  EXPECT_EQ(t->height(), 2);
  auto text = HttpRequest::Post(Url("/echo"), "not a picture");
  AwaitInTask(text);
  // The server replies "answer" whatever is posted, so the decoder gets six bytes that are no
  // image and has to return null with a reason.
  EXPECT_EQ(Texture::FromImage(text.bytes(), false, true, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

TEST_F(HttpTest, RedirectGivesTheFinalAddress) {
  auto req = HttpRequest::Get(Url("/old"));
  AwaitInTask(req);
  EXPECT_EQ(req.text(), "moved here");
  // The server redirects to a bare path, which is resolved against the address of the request, so
  // the result is a full address.
  EXPECT_EQ(req.url(), Url("/new"));
}

TEST_F(HttpTest, FileAddressesReadLocalFiles) {
  fs::path file = dir_ / "picture 1.jpg";
  std::ofstream(file, std::ios::binary) << "JPEG bytes";
  // The name on disk has a space; the address has it as %20 and must be decoded before the file is
  // opened.
  auto req = HttpRequest::Get("file://" + (dir_ / "picture%201.jpg").string());
  AwaitInTask(req);
  EXPECT_EQ(req.result(), HttpRequest::Result::Success) << req.error();
  EXPECT_EQ(req.text(), "JPEG bytes");
  EXPECT_EQ(req.downloadProgress(), 1.0f);

  // "file:///" followed by an absolute path, as stored pictures are fetched, reads the same.
  std::ofstream(dir_ / "42.jpg", std::ios::binary) << "stored";
  // The path starts with a slash of its own, so four slashes stand in a row here.
  auto stored = HttpRequest::Get("file:///" + (dir_ / "42.jpg").string());
  AwaitInTask(stored);
  EXPECT_EQ(stored.text(), "stored") << stored.error();
  auto tooLong = HttpRequest::Get("file:///" + (dir_ / "42.jpg").string());
  // "stored" is six bytes, one more than allowed.
  tooLong.SetMaxBytes(5);
  AwaitInTask(tooLong);
  EXPECT_TRUE(tooLong.isNetworkError());
  EXPECT_EQ(tooLong.error(), "Response larger than 5 bytes");

  auto missing = HttpRequest::Get("file://" + (dir_ / "none.jpg").string());
  AwaitInTask(missing);
  // There is no status code for a local file, so one that cannot be read counts as a network
  // error.
  EXPECT_TRUE(missing.isNetworkError());
  EXPECT_FALSE(missing.error().empty());
}

TEST_F(HttpTest, TransfersAdvanceWithNobodyAwaiting) {
  auto req = HttpRequest::Get(Url("/new"));
  req.Send();
  // Send() only starts the transfer; it takes frames to finish it.
  EXPECT_FALSE(req.isDone());
  ASSERT_TRUE(RunUntil([&] { return req.isDone(); }));
  EXPECT_EQ(req.text(), "moved here");
  EXPECT_EQ(Http::ActiveCount(), 0u);
}

TEST_F(HttpTest, AbandonedRequestEndsQuietly) {
  bool resumed = false;
  // The address is passed by value so that the task's frame holds its own copy, and the request is
  // a local of that frame, so it is destroyed with it.
  TaskHandle h = holder_->StartTask([](std::string url, bool& r) -> Task {
    auto req = HttpRequest::Get(url);
    co_await req;
    r = true;
  }(Url("/stall"), resumed));
  scene_.Step(1.0f / 60.0f);
  EXPECT_EQ(Http::ActiveCount(), 1u);
  holder_->StopTask(h);  // the request dies with the task's frame
  EXPECT_EQ(Http::ActiveCount(), 0u);
  // Further frames would resume the task if anything still had it queued.
  scene_.Run(3, 1.0f / 60.0f);
  EXPECT_FALSE(resumed);

  // Destroying the component that owns the waiting task does the same.
  holder_->StartTask([](std::string url, bool& r) -> Task {
    auto req = HttpRequest::Get(url);
    co_await req;
    r = true;
  }(Url("/stall"), resumed));
  // No step comes before this check: the task has to reach its co_await, and so send the request,
  // within StartTask itself.
  EXPECT_EQ(Http::ActiveCount(), 1u);
  DestroyImmediate(holder_);
  EXPECT_EQ(Http::ActiveCount(), 0u);
  scene_.Run(3, 1.0f / 60.0f);
  EXPECT_FALSE(resumed);
}

// A cancelled load (a picture no longer shown, a download given up) ends at once as a
// network error, and the task awaiting it goes on.
TEST_F(HttpTest, AbortEndsATransferInFlightAsANetworkError) {
  auto req = HttpRequest::Get(Url("/stall"));
  bool resumed = false;
  holder_->StartTask([](HttpRequest& r, bool& done) -> Task {
    co_await r;
    done = true;
  }(req, resumed));
  scene_.Step(1.0f / 60.0f);
  ASSERT_FALSE(req.isDone());
  req.Abort();
  // Ten frames are enough only if the abort itself wakes the task; the server would stay silent
  // far longer.
  ASSERT_TRUE(RunUntil([&] { return resumed; }, 10));
  EXPECT_TRUE(req.isNetworkError());
  EXPECT_EQ(req.error(), "Request aborted");
  EXPECT_EQ(Http::ActiveCount(), 0u);
  req.Abort();  // a finished request stays as it ended
  EXPECT_EQ(req.error(), "Request aborted");
}

TEST_F(HttpTest, SilentServerEndsInANetworkErrorAtTheLowSpeedLimit) {
  auto req = HttpRequest::Get(Url("/stall"));
  // The last two values give up when less than one byte a second arrives for one second, long
  // before the handler's own wait runs out.
  req.SetTimeouts(5, 1, 1);
  AwaitInTask(req);
  EXPECT_TRUE(req.isNetworkError());
  EXPECT_NE(req.error().find("too slow"), std::string::npos) << req.error();
}

TEST_F(HttpTest, OversizedBodyEndsTheRequest) {
  Release(halfPromise_);
  auto req = HttpRequest::Get(Url("/halves"));
  // One byte under the announced length: 262143 against 262144.
  req.SetMaxBytes(payload_.size() - 1);
  AwaitInTask(req);
  EXPECT_TRUE(req.isNetworkError());
  EXPECT_EQ(req.error(), "Response larger than " + std::to_string(payload_.size() - 1) + " bytes");
  auto exact = HttpRequest::Get(Url("/halves"));
  // A body exactly as long as the limit is allowed.
  exact.SetMaxBytes(payload_.size());
  AwaitInTask(exact);
  EXPECT_EQ(exact.result(), HttpRequest::Result::Success) << exact.error();
}

// Without a limit of its own a request gets the settings' one; a body of no announced size is
// stopped as it passes the limit, not read to its end.
TEST_F(HttpTest, UnannouncedBodyIsStoppedAtTheDefaultLimit) {
  // The settings are shared by all requests, so a copy is kept and put back as soon as the request
  // has ended.
  const Http::Settings saved = Http::settings();
  Http::Settings small = saved;
  small.maxBodyBytes = 3 << 20;
  Http::SetSettings(small);
  // 128 MB is far above the 3 MB limit, so reading to the end would show clearly in chunkedSent_.
  chunkedBytes_ = size_t{128} << 20;
  auto req = HttpRequest::Get(Url("/chunked"));
  AwaitInTask(req);
  Http::SetSettings(saved);
  EXPECT_TRUE(req.isNetworkError());
  EXPECT_EQ(req.error(), "Response larger than " + std::to_string(3 << 20) + " bytes");
  // The piece that would pass the limit is refused whole and not counted, so the total stays at or
  // below it.
  EXPECT_LE(req.downloadedBytes(), size_t{3} << 20);
  EXPECT_LE(req.text().size(), size_t{3} << 20);
  // What the server got out before the client went: the limit and the socket's buffers.
  EXPECT_LT(chunkedSent_.load(), size_t{64} << 20);

  chunkedBytes_ = 3 << 20;
  auto exact = HttpRequest::Get(Url("/chunked"));
  exact.SetMaxBytes(3 << 20);
  AwaitInTask(exact);
  EXPECT_EQ(exact.result(), HttpRequest::Result::Success) << exact.error();
  EXPECT_EQ(exact.text().size(), size_t{3} << 20);
}

TEST_F(HttpTest, OversizedDownloadIntoAFileKeepsTheOldFile) {
  Release(halfPromise_);
  const fs::path target = dir_ / "picture.bin";
  std::ofstream(target) << "old";
  // The first address announces its length and the second does not, so both ways of noticing an
  // oversized body are covered.
  for (const char* path : {"/halves", "/chunked"}) {
    SCOPED_TRACE(path);
    chunkedBytes_ = payload_.size();
    auto req = HttpRequest::Get(Url(path));
    req.SetMaxBytes(payload_.size() - 1);
    req.DownloadToFile(target.string());
    AwaitInTask(req);
    EXPECT_TRUE(req.isNetworkError());
    EXPECT_EQ(req.error(),
              "Response larger than " + std::to_string(payload_.size() - 1) + " bytes");
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "old");
    // Only the old file may remain; a temporary one would lie in the same directory and make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
  }
}

TEST_F(HttpTest, HeaderWithALineBreakIsRefusedBeforeSending) {
  auto req = HttpRequest::Post(Url("/echo"), "x", "text/plain");
  // Written out as it stands, this value would end its own line and begin a second header.
  req.SetRequestHeader("X-Build", "1\r\nX-Admin: yes");
  req.Send();
  // Done without a single step, because the request fails before any transfer starts.
  EXPECT_TRUE(req.isDone());
  EXPECT_TRUE(req.isNetworkError());
  EXPECT_EQ(Http::ActiveCount(), 0u);
  std::lock_guard lock(seen_.m);
  // Still empty, so the handler did not run; it would have stored "x".
  EXPECT_EQ(seen_.body, "");
}

}  // namespace
}  // namespace engine
