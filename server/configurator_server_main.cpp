// configurator-server: the reference configurator server (see ServerOptions.h for the
// command line).

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/device/Files.h"
#include "server/Catalogue.h"
#include "server/ConfiguratorServer.h"
#include "server/OperatorCommands.h"
#include "server/RequestLog.h"
#include "server/SeedBuilds.h"
#include "server/ServerOptions.h"
#include "server/Storage.h"

using namespace scooter::server;

namespace {

// Everything that can fail is set up before the server listens: options, catalogue, database,
// seeding, log, then the port. A failure in any of these steps prints one line and returns 2. Once
// Listen has run, the result is 0 when it reports true and 1 when it does not.
int Serve(const ServerOptions& options) {
  std::string host;
  int port = 0;
  if (!options.Listen(&host, &port)) {
    std::cerr << "configurator-server: --listen must be HOST:PORT\n";
    return 2;
  }
  auto threads = options.Number("threads", scooter::server::ConfiguratorServer::Settings().threads);
  auto tokenDays = options.Number("token-days", 30);
  // An option that gave no number is caught before it is dereferenced, so the order of these tests
  // matters. 257 threads or 3651 days are refused here as well.
  if (!threads || *threads > 256 || !tokenDays || *tokenDays > 3650) {
    std::cerr << "configurator-server: --threads (1-256) and --token-days (1-3650) are numbers\n";
    return 2;
  }
  std::string catalogueDir = options.Get("catalogue", "content/json");
  std::string storeDir = options.Get("store", "store");
  std::string error;
  auto catalogue = Catalogue::Load(catalogueDir, &error);
  if (!catalogue) {
    std::cerr << "configurator-server: cannot read the catalogue: " << error << "\n";
    return 2;
  }
  auto storage = Storage::Open(options.Get("db", "sqlite:configurator-server.db"), &error);
  if (!storage) {
    std::cerr << "configurator-server: cannot open the database: " << error << "\n";
    return 2;
  }
  // SeedOnce's result only decides whether the seeding is logged. A StorageError thrown in this
  // block ends the start like any other setup failure.
  try {
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    auto seeds = SeedBuilds::For(*catalogue, catalogueDir);
    if (storage->SeedOnce(seeds, now))
      engine::Log::Info("configurator-server: seeded " + std::to_string(seeds.size()) +
                        " example builds");
  } catch (const StorageError& e) {
    std::cerr << "configurator-server: " << e.what() << "\n";
    return 2;
  }

  // Signals go to one waiting thread, not to whichever thread happens to run: blocked before
  // the first thread (the request log's writer) starts, as threads inherit the mask.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  // Declared before the server, so on return it is destroyed after the server that was given a
  // reference to it.
  std::unique_ptr<RequestLog> logHolder;
  if (options.Has("log")) {
    std::string error;
    logHolder = RequestLog::Open(options.Get("log"), RequestLog::Limits{}, &error);
    if (!logHolder) {
      std::cerr << "configurator-server: " << error << "\n";
      return 2;
    }
  } else {
    logHolder = std::make_unique<RequestLog>(stderr);
  }
  RequestLog& log = *logHolder;

  CommandProcessor::Options processing;
  // The default of 30 days gives 2,592,000 seconds. The upper limit of 3650 days gives
  // 315,360,000, which still fits in 32 bits.
  processing.tokenLifetimeSeconds = *tokenDays * 24 * 3600;
  ConfiguratorServer::Settings settings;
  settings.storeDir = storeDir;
  settings.screensDir = options.Get("screens", engine::Files::Combine(storeDir, "screens"));
  settings.threads = static_cast<int>(*threads);

  ConfiguratorServer server(*catalogue, *storage, processing, settings, log);
  // The line printed below shows the port returned here, not the one asked for.
  int bound = server.Bind(host, port);
  if (bound <= 0) {
    std::cerr << "configurator-server: cannot listen on " << host << ":" << port << "\n";
    return 2;
  }
  std::cout << "configurator-server: listening on http://" << host << ":" << bound << " ("
            << storage->Describe() << ")" << std::endl;

  // Tells the waiter whether its wake-up is a real signal or the one sent below, so it must be set
  // before pthread_kill.
  std::atomic<bool> finished{false};
  // sigwait takes a blocked signal off the pending set without running a handler. The captures by
  // reference hold because the thread is joined before this function returns.
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    if (finished) return;
    engine::Log::Info(std::string("configurator-server: ") +
                      (sig == SIGTERM ? "SIGTERM" : "SIGINT") + ", stopping");
    server.Stop();
  });
  bool served = server.Listen();
  finished = true;
  // SIGTERM is blocked in every thread started here, so this one is taken by sigwait and does not
  // end the process.
  pthread_kill(waiter.native_handle(), SIGTERM);  // wakes the waiter if no signal came
  waiter.join();
  log.Flush();
  std::cout << "configurator-server: stopped" << std::endl;
  return served ? 0 : 1;
}

}  // namespace

// A command line error is reported before help is considered and exits with 2. A command other
// than "serve" runs through OperatorCommands, whose result becomes the exit code.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  ServerOptions options = ServerOptions::Parse(args, &error);
  if (!error.empty()) {
    std::cerr << "configurator-server: " << error << "\n" << ServerOptions::Usage();
    return 2;
  }
  if (options.help) {
    std::cout << ServerOptions::Usage();
    return 0;
  }
  if (options.command != "serve") return OperatorCommands::Run(options, std::cout, std::cerr);
  return Serve(options);
}
