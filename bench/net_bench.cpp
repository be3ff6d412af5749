// HTTP through the frame-pumped multi handle against a cpp-httplib server on 127.0.0.1.
// Run: build/bench/net_bench
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <future>
#include <thread>
#include <vector>

#include "engine/net/Http.h"
#include "engine/net/HttpRequest.h"

namespace {

// Runs an HTTP server on its own threads in this process and times the engine's client against it.
// A benchmark creates requests, sends them and calls RunUntilDone, which pumps the client on the
// benchmark's thread until they are all done; only then are results read. Most benchmarks share
// the server from TheServer, while BM_IdlePump starts one of its own whose handler holds back the
// answer.
struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::string big = std::string(4 << 20, 'b');

  Server() {
    // Turns off the delay TCP may add to small writes, which could otherwise dominate the time of
    // a short round trip.
    http.set_tcp_nodelay(true);
    // Enough workers for every connection the client keeps open.
    http.new_task_queue = [] { return new httplib::ThreadPool(64); };
    http.Get("/small", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"products\": []}", "application/json");
    });
    // The handler keeps a pointer to this object, so a Server must stay at one address while it
    // runs. The body is copied into each response, and that copy is part of the measured time.
    http.Get("/big", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content(big, "application/octet-stream");
    });
    http.Post("/", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.body, "application/json");
    });
    // Binding comes first because it yields the port; the blocking accept loop then gets its own
    // thread. The constructor waits until the server reports that it is running, so callers can
    // connect as soon as they have the object.
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();
  }
  ~Server() {
    // Stopping makes the listen call return so that the join can finish. Destroying a thread that
    // was not joined would end the process.
    http.stop();
    thread.join();
  }
  std::string Url(const char* path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }
};

Server& TheServer() {
  // Started by whichever call comes first and kept until the program exits, so later benchmarks
  // reuse the running server.
  static Server s;
  return s;
}

// Drives the pump like a frame loop that waits for the network between frames.
void RunUntilDone(const std::vector<engine::HttpRequest>& reqs) {
  for (;;) {
    engine::Http::Pump();
    // Completion is checked after each pump and before the wait, so finished requests return at
    // once. An empty list returns after one pump.
    bool all = true;
    for (auto& r : reqs) all = all && r.isDone();
    if (all) return;
    engine::Http::WaitForActivity(5);
  }
}

void BM_CommandRoundTrip(benchmark::State& state) {
  std::string body = "{\"command\": \"get_products\", \"parameters\": {\"version\": \"2\"}}";
  for (auto _ : state) {
    std::vector<engine::HttpRequest> reqs;
    // The server echoes the body, so the same JSON travels both ways.
    reqs.push_back(engine::HttpRequest::Post(TheServer().Url("/"), body, "application/json"));
    reqs.back().Send();
    RunUntilDone(reqs);
    if (reqs.back().Failed()) state.SkipWithError(reqs.back().error().c_str());
  }
}
BENCHMARK(BM_CommandRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_ConcurrentSmallGets(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<engine::HttpRequest> reqs;
    // The whole batch is sent before the first pump here, so the requests can overlap. The largest
    // batch, 32, stays below the server's 64 workers.
    for (int i = 0; i < state.range(0); ++i) {
      reqs.push_back(engine::HttpRequest::Get(TheServer().Url("/small")));
      reqs.back().Send();
    }
    RunUntilDone(reqs);
  }
  // Counts requests rather than batches: ten iterations of 32 report 320 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ConcurrentSmallGets)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BigGetToMemory(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<engine::HttpRequest> reqs;
    reqs.push_back(engine::HttpRequest::Get(TheServer().Url("/big")));
    reqs.back().Send();
    RunUntilDone(reqs);
    benchmark::DoNotOptimize(reqs.back().text().data());
  }
  state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(BM_BigGetToMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BigGetToFile(benchmark::State& state) {
  std::string path = "/tmp/net_bench_" + std::to_string(::getpid()) + ".bin";
  for (auto _ : state) {
    std::vector<engine::HttpRequest> reqs;
    reqs.push_back(engine::HttpRequest::Get(TheServer().Url("/big")));
    // The target file is set before Send, so the body has its destination before the transfer
    // starts. Each iteration uses the same path, and the file is removed after the loop.
    reqs.back().DownloadToFile(path);
    reqs.back().Send();
    RunUntilDone(reqs);
  }
  std::remove(path.c_str());
  state.SetBytesProcessed(state.iterations() * (4 << 20));
}
BENCHMARK(BM_BigGetToFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The cost a frame pays for the pump while a transfer is in flight but has nothing to do.
void BM_IdlePump(benchmark::State& state) {
  httplib::Server stall;
  std::promise<void> release;
  // Shared because httplib stores handlers in a copyable function object, and a plain future
  // cannot be copied.
  auto released = release.get_future().share();
  stall.Get("/stall", [released](const httplib::Request&, httplib::Response& res) {
    released.wait();
    res.set_content("x", "text/plain");
  });
  int port = stall.bind_to_any_port("127.0.0.1");
  std::thread t([&] { stall.listen_after_bind(); });
  while (!stall.is_running()) std::this_thread::yield();
  auto req = engine::HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/stall");
  req.Send();
  // The handler cannot answer until the promise is set below, so the request stays unfinished
  // through every timed pump.
  for (auto _ : state) engine::Http::Pump();
  // The handler must be released first: it blocks a worker thread, and the server's shutdown waits
  // for its workers, so joining before this would hang. The request is dropped next, and then the
  // server is stopped and its thread joined.
  release.set_value();
  req = engine::HttpRequest();
  stall.stop();
  t.join();
}
BENCHMARK(BM_IdlePump)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
