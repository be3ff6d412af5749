// The configurator-server program itself: start-up, clean shutdown on SIGTERM, several
// processes sharing one database, and the operator's commands.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/device/Files.h"
#include "server/ServerTestSupport.h"

namespace scooter::server {
namespace {

using engine::JsonBuilder;
using testing::HttpClient;
using testing::HttpResponse;
using testing::PgScratchSchema;
using testing::TempDir;

// The exit code stays -1 when a signal ended the program, so it cannot be mistaken for a real exit
// status.
struct Finished {
  int exitCode = -1;
  std::string out, err;
};

// Runs the program to its end.
Finished RunProgram(const std::vector<std::string>& args) {
  TempDir dir;
  // Output goes to files, not pipes: the parent reads nothing until the program has ended, and a
  // full pipe would block the child for good.
  std::string outFile = dir.path + "/out", errFile = dir.path + "/err";
  pid_t pid = fork();
  if (pid == 0) {
    int o = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(o, 1);
    dup2(e, 2);
    std::vector<char*> argv;
    // execv wants pointers to mutable characters and a null pointer at the end. The strings stay
    // owned by args, which lives until the program image is replaced.
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only if execv failed. _exit skips the exit handlers and buffered output that the
    // child copied from the test process, and 127 is the shell's usual code for a command that
    // cannot be run.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Finished f;
  f.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  f.out = engine::Files::ReadAllBytes(outFile).value_or("");
  f.err = engine::Files::ReadAllBytes(errFile).value_or("");
  return f;
}

// Puts the program's path in front, since RunProgram uses the first element both as the file to
// run and as its argv[0].
Finished Operator(const std::vector<std::string>& args) {
  std::vector<std::string> all = {CONFIGURATOR_SERVER_PATH};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(all);
}

// A running configurator-server on a free loopback port.
class ServerProcess {
 public:
  // Starts the server and returns once it has printed its first line, so the tests can send
  // requests at once. The counter gives each process its own log file even when two share a data
  // folder.
  ServerProcess(const std::string& db, const std::string& dataDir) {
    logFile_ = dataDir + "/requests-" + std::to_string(counter_++) + ".log";
    int out[2];
    EXPECT_EQ(pipe(out), 0);
    pid_ = fork();
    if (pid_ == 0) {
      // Once standard output points at the pipe, both original descriptors are closed. Descriptor
      // 1 is then the child's one write end, and it goes away when the child exits.
      dup2(out[1], 1);
      close(out[0]);
      close(out[1]);
      int devnull = open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      // Port 0 asks the system for any free port, so several servers can run side by side. The
      // real number has to be read from the output.
      std::vector<std::string> args = {CONFIGURATOR_SERVER_PATH,
                                       "--listen",
                                       "127.0.0.1:0",
                                       "--db",
                                       db,
                                       "--store",
                                       dataDir,
                                       "--catalogue",
                                       testing::FixtureCatalogueDir(),
                                       "--log",
                                       logFile_,
                                       "--threads",
                                       "2"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    // The parent must give up its copy of the write end, or reading to the end of the output would
    // never see an end.
    close(out[1]);
    out_ = out[0];
    // The first line names the address once the port is bound.
    std::string line = ReadUntil("\n");
    size_t at = line.find("http://127.0.0.1:");
    EXPECT_NE(at, std::string::npos) << line;
    // The prefix is 17 characters long, so the digits start at at + 17, and std::stoi stops at the
    // first character that is not a digit. Without an address the url stays empty, which the tests
    // assert against.
    if (at != std::string::npos)
      url = "http://127.0.0.1:" + std::to_string(std::stoi(line.substr(at + 17)));
  }
  ~ServerProcess() {
    // Ends a server that a test did not terminate, and collects it so that no zombie is left. The
    // check matters after Terminate, which sets pid_ to -1: kill with -1 would signal every
    // process this user may signal.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }

  // Sends SIGTERM and waits; gives the exit code (-1 when killed by a signal).
  int Terminate(std::string* rest) {
    // The output is read to its end before waiting, so a server that still prints while stopping
    // cannot get stuck on a full pipe.
    kill(pid_, SIGTERM);
    *rest = ReadUntil("");
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Log() const { return engine::Files::ReadAllBytes(logFile_).value_or(""); }

  HttpResponse Post(const JsonBuilder& body) const {
    return HttpClient::Post(url + "/", body.ToStructuredText());
  }

  std::string url;

 private:
  // Reads standard output until `stop` appears (or the end, for an empty `stop`); gives up
  // after a minute so a broken start cannot hang the suite.
  std::string ReadUntil(const std::string& stop) {
    std::string text;
    char c;
    for (;;) {
      pollfd p{out_, POLLIN, 0};
      // The minute is counted afresh for each byte, so it limits silence and not the total running
      // time.
      if (poll(&p, 1, 60000) <= 0) {
        ADD_FAILURE() << "the server wrote nothing more: " << text;
        break;
      }
      // Reading a byte at a time takes nothing beyond the stop text; what follows stays in the
      // pipe for Terminate to return. A result other than 1 means the end of the output or an
      // error.
      if (read(out_, &c, 1) != 1) break;
      text += c;
      // Comparing just the tail is enough, because the text grows by one character per round.
      if (!stop.empty() && text.size() >= stop.size() &&
          text.compare(text.size() - stop.size(), stop.size(), stop) == 0)
        break;
    }
    return text;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::string logFile_;
  static inline int counter_ = 0;
};

// Returns the builder and not finished text, so that a caller can still add the token beside the
// command and its parameters.
JsonBuilder Envelope(const char* command, JsonBuilder params) {
  return JsonBuilder::Object().Set("command", command).Set("parameters", std::move(params));
}

// Keeps the order of the reply, which the best-seller checks depend on. A body that does not parse
// gives an empty list, so the comparison fails instead of crashing.
std::vector<std::string> Names(const HttpResponse& r) {
  std::vector<std::string> names;
  if (auto doc = engine::JsonDocument::Parse(r.body))
    for (const engine::JsonNode& c : doc->root()["configurations"].Elements())
      names.push_back(c.GetString("name"));
  return names;
}

TEST(ServerProcessTest, SigtermStopsTheServerCleanly) {
  TempDir dir;
  ServerProcess server("sqlite:" + dir.path + "/server.db", dir.path);
  ASSERT_FALSE(server.url.empty());
  HttpResponse r = server.Post(JsonBuilder::Object().Set("command", "get_promo"));
  EXPECT_EQ(r.status, 200);
  std::string rest;
  EXPECT_EQ(server.Terminate(&rest), 0);
  EXPECT_NE(rest.find("configurator-server: stopped"), std::string::npos) << rest;
  // The log is read after the process has ended, because RequestLog holds lines in memory for a
  // while before they reach the file.
  EXPECT_NE(server.Log().find("POST / command=get_promo 200"), std::string::npos) << server.Log();
  // The test client's status is 0 here because no reply arrives.
  EXPECT_EQ(HttpClient::Get(server.url + "/").status, 0);  // nobody listens any more
}

TEST(ServerProcessTest, BadCommandLinesAreRefused) {
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* message;
  };
  // The cases fail at different depths: some while the options are parsed, some when a value is
  // converted, and the last ones inside the operator command. The week and promo cases name a
  // usable SQLite path because the database is opened before --id or the times are looked at.
  const Case cases[] = {
      {{"frobnicate"}, 2, "unknown command"},
      {{"--listen"}, 2, "needs a value"},
      {{"--listen", "127.0.0.1"}, 2, "--listen must be HOST:PORT"},
      {{"--threads", "many"}, 2, "are numbers"},
      {{"--token-days", "-1"}, 2, "are numbers"},
      {{"--catalogue", dir.path}, 2, "cannot read the catalogue"},
      {{"--catalogue", testing::FixtureCatalogueDir(), "--db", "oracle://x"},
       2,
       "unknown database address"},
      {{"week", "--db", "sqlite:" + dir.path + "/x.db", "--id", "abc"},
       2,
       "--id must be a build id"},
      {{"publish", "--id", "1"}, 2, "--db is required"},
      {{"promo", "--db", "sqlite:" + dir.path + "/x.db", "--image", "i", "--code", "C", "--start",
        "soon", "--end", "later"},
       2,
       "times are"},
  };
  for (const Case& c : cases) {
    // The message is searched for in standard error, so one printed to standard output would fail
    // the case.
    Finished f = Operator(c.args);
    EXPECT_EQ(f.exitCode, c.code) << ::testing::PrintToString(c.args);
    EXPECT_NE(f.err.find(c.message), std::string::npos) << f.err;
  }
  Finished help = Operator({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("best-sellers"), std::string::npos);
}

// Two stateless server processes on one database, and the operator's commands run beside
// them: SQLite always, PostgreSQL when SCOOTER_TEST_PG names a server.
class SharedDatabaseTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "sqlite") {
      db_ = "sqlite:" + dir_.path + "/server.db";
    } else {
      pg_ = std::make_unique<PgScratchSchema>();
      // Skipping here also keeps the test body from running. A server that is configured but
      // cannot be used is a failure, not a skip.
      if (!pg_->configured())
        GTEST_SKIP() << "SCOOTER_TEST_PG is not set: no PostgreSQL server to test against";
      ASSERT_TRUE(pg_->error().empty()) << pg_->error();
      db_ = pg_->address();
    }
  }
  TempDir dir_;
  // Held by the fixture so that the scratch schema object lives as long as the test that uses its
  // address.
  std::unique_ptr<PgScratchSchema> pg_;
  std::string db_;
};

TEST_P(SharedDatabaseTest, OperatorCommandsReachEveryServer) {
  // Both processes start on the same new database. The exact public list checked further down also
  // shows that the example builds were not entered twice.
  ServerProcess a(db_, dir_.path), b(db_, dir_.path);
  ASSERT_FALSE(a.url.empty());
  ASSERT_FALSE(b.url.empty());

  // Sign up on one process, sign in on the other, save on the first.
  a.Post(Envelope("create_user", JsonBuilder::Object()
                                     .Set("first_name", "Ann")
                                     .Set("last_name", "Lee")
                                     .Set("email", "ann@example.com")
                                     .Set("password", "pw")));
  auto login = engine::JsonDocument::Parse(
      b.Post(Envelope("login",
                      JsonBuilder::Object().Set("login", "ann@example.com").Set("password", "pw")))
          .body);
  ASSERT_TRUE(login);
  std::string token = login->root().GetString("token");
  ASSERT_GE(token.size(), 32u);
  // The token comes from the login on b while the save goes to a, so the session must be found
  // through the shared database.
  JsonBuilder save =
      Envelope(
          "save_config",
          JsonBuilder::Object()
              .Set("name", "Ann's build")
              .Set("products", JsonBuilder::Array().Add(JsonBuilder::Object()
                                                            .Set("id", JsonBuilder::Number(102))
                                                            .Set("sku", "DK-BETA-01"))))
          .Set("token", token);
  auto saved =
      engine::JsonDocument::Parse(HttpClient::Post(a.url + "/", save.ToCompactText()).body);
  ASSERT_TRUE(saved);
  std::string id = saved->root().GetString("id");
  // Asks the given server for one kind of list with Ann's token and reduces the reply to names, so
  // the same question can be put to either process.
  auto list = [&](const ServerProcess& s, const char* type) {
    return Names(
        s.Post(Envelope("list_configs",
                        JsonBuilder::Object().Set("type", type).Set("currency_code", "AUD"))
                   .Set("token", token)));
  };
  EXPECT_EQ(list(b, "own"), (std::vector<std::string>{"Ann's build"}));
  // A newly saved build is private: its owner sees it, but the public list still has just the two
  // seeded builds.
  EXPECT_EQ(list(b, "public"), (std::vector<std::string>{"Street Classic", "Park Beast"}));

  // The operator publishes it, makes it the build of the week and the first best seller.
  Finished f = Operator({"publish", "--db", db_, "--id", id});
  ASSERT_EQ(f.exitCode, 0) << f.err;
  EXPECT_EQ(list(a, "public"),
            (std::vector<std::string>{"Street Classic", "Park Beast", "Ann's build"}));
  f = Operator({"week", "--db", db_, "--id", id});
  ASSERT_EQ(f.exitCode, 0) << f.err;
  EXPECT_EQ(list(b, "customs_week"), (std::vector<std::string>{"Ann's build"}));
  // The ids go in as Ann's build and then build 1, and the list must come back in that order,
  // since the position gives the rank.
  f = Operator({"best-sellers", "--db", db_, "--ids", id + ",1"});
  ASSERT_EQ(f.exitCode, 0) << f.err;
  EXPECT_EQ(list(a, "best_sellers"), (std::vector<std::string>{"Ann's build", "Street Classic"}));
  // Build 1 exists but 99999 does not. The whole list must be refused and the earlier one kept,
  // not cut down to the valid id.
  f = Operator({"best-sellers", "--db", db_, "--ids", "1,99999"});
  EXPECT_EQ(f.exitCode, 1);
  EXPECT_EQ(list(a, "best_sellers"), (std::vector<std::string>{"Ann's build", "Street Classic"}));
  f = Operator({"unpublish", "--db", db_, "--id", id});
  ASSERT_EQ(f.exitCode, 0) << f.err;
  EXPECT_EQ(list(b, "public").size(), 2u);
  EXPECT_EQ(Operator({"publish", "--db", db_, "--id", "99999"}).exitCode, 1);

  // One time has no clock part and the other uses "T" without seconds, so the reply shows that
  // both were normalised before being stored.
  f = Operator({"promo", "--db", db_, "--image", "http://127.0.0.1/files/banners/x.jpg", "--code",
                "SPRING20", "--start", "2027-01-01", "--end", "2027-02-01T12:30"});
  ASSERT_EQ(f.exitCode, 0) << f.err;
  auto promo =
      engine::JsonDocument::Parse(b.Post(JsonBuilder::Object().Set("command", "get_promo")).body);
  ASSERT_TRUE(promo);
  EXPECT_EQ(promo->root().GetString("code"), "SPRING20");
  EXPECT_EQ(promo->root().GetString("start"), "2027-01-01 00:00:00");
  EXPECT_EQ(promo->root().GetString("end"), "2027-02-01 12:30:00");
  EXPECT_EQ(Operator({"promo", "--db", db_, "--clear"}).exitCode, 0);
  promo =
      engine::JsonDocument::Parse(a.Post(JsonBuilder::Object().Set("command", "get_promo")).body);
  ASSERT_TRUE(promo);
  EXPECT_EQ(promo->root().GetString("code"), "");

  f = Operator({"builds", "--db", db_});
  EXPECT_EQ(f.exitCode, 0);
  EXPECT_NE(f.out.find(id + "\towner="), std::string::npos) << f.out;
  // The listing prints "week" directly before the name. Ann's build keeps that mark although it
  // was unpublished above, because the two are stored separately.
  EXPECT_NE(f.out.find("\tweek\tAnn's build"), std::string::npos) << f.out;

  // Neither process logged the password or the token.
  for (const std::string& log : {a.Log(), b.Log()}) {
    // Both servers received the token in request bodies, and the password went to a at sign-up and
    // to b at login. The search includes the quotes to match the JSON form, as the two bare
    // letters could turn up by chance.
    EXPECT_EQ(log.find(token), std::string::npos);
    EXPECT_EQ(log.find("\"pw\""), std::string::npos);
  }
}

// The parameter selects the branch in SetUp and also serves as the test name suffix, so it must
// consist of characters that GoogleTest allows in names.
INSTANTIATE_TEST_SUITE_P(Databases, SharedDatabaseTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace scooter::server
