// The command channel: envelopes, the two ways of posting, and how answers are classified.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "catalogue/ServerAPI.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/ScriptedPeer.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/net/Http.h"

namespace scooter {
namespace {

using engine::JsonBuilder;
using testing::ScriptedPeer;
using testing::TestControllers;

// Steps frames, letting transfers progress, until `done` or the frame budget is spent.
void StepUntil(TestControllers& c, const bool& done) {
  // `done` is a reference, so a coroutine or callback that sets it during Step ends the loop at
  // the next test. Nothing is returned when the frames run out; callers have to check `done`
  // themselves.
  for (int i = 0; i < 3000 && !done; ++i) {
    c.scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(5);
  }
}

struct Outcome {
  std::optional<std::string> success, failure;
  // Counts both callbacks together, so a value of 1 shows that exactly one of them ran, once.
  int calls = 0;
};

// Runs one command to its end on the API's own task list and gives what it reported.
Outcome RunCommand(TestControllers& c, const std::string& body, bool statusCheck) {
  Outcome out;
  bool done = false;
  // The wrapper awaits the command's handle, so `done` is set only after CallPostCommand has
  // finished, callback included. A coroutine lambda reaches its captures through the closure
  // object, so `task` has to be a named local that is still there while the frames are stepped; a
  // temporary would leave the captures dangling.
  auto task = [&]() -> engine::Task {
    co_await c.api->StartTask(c.api->CallPostCommand(
        body,
        [&](const std::string& s) {
          out.success = s;
          ++out.calls;
        },
        [&](const std::string& s) {
          out.failure = s;
          ++out.calls;
        },
        statusCheck));
    done = true;
  };
  c.api->StartTask(task());
  StepUntil(c, done);
  EXPECT_TRUE(done) << body;
  return out;
}

std::string CreateUser(const std::string& email) {
  return ServerAPI::CommandEnvelope("create_user", JsonBuilder::Object()
                                                       .Set("first_name", "Ada")
                                                       .Set("last_name", "Ramp")
                                                       .Set("email", email)
                                                       .Set("password", "secret-1"))
      .ToStructuredText();
}

struct ChannelTest : ::testing::Test {
  TestControllers c;
  void SetUp() override {
    c.api->SetEnabled(false);  // no start-up: only the commands under test run
    c.scene.Step(1.0f / 60);
  }
};

TEST(CommandEnvelopeTest, MembersInOrderWithBothWriters) {
  auto params = JsonBuilder::Object().Set("type", "own").Set("currency_code", "AUD");
  // Members keep the order of the Set calls, parameters before token, and the quote inside the
  // token is escaped.
  EXPECT_EQ(ServerAPI::CommandEnvelope("list_configs", params, "tok\"en").ToStructuredText(),
            R"({"command":"list_configs", "parameters":{"type":"own", "currency_code":"AUD"}, )"
            R"("token":"tok\"en"})");
  EXPECT_EQ(ServerAPI::CommandEnvelope("get_promo", std::nullopt).ToStructuredText(),
            R"({"command":"get_promo"})");
  auto products =
      JsonBuilder::Array()
          .Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(5)).Set("sku", "null"))
          .Add(JsonBuilder::Object().Set("id", JsonBuilder::Number(7)).Set("sku", "A-1"));
  // ToCompactText drops the blank between object members but keeps one between array elements, as
  // in }, {"id":7. Numbers stay bare here, while ToStructuredText puts them in quotes. The empty
  // token must appear, unlike an absent one.
  EXPECT_EQ(
      ServerAPI::CommandEnvelope(
          "save_config", JsonBuilder::Object().Set("name", "Mine").Set("products", products), "")
          .ToCompactText(),
      R"({"command":"save_config","parameters":{"name":"Mine","products":[{"id":5,"sku":"null"}, )"
      R"({"id":7,"sku":"A-1"}]},"token":""})");
}

// Every way an answer can end, against the reference server where it can produce the case
// and a scripted peer where it cannot.
TEST_F(ChannelTest, AnswersAreClassifiedAsTheProtocolSays) {
  testing::ReferenceServer reference(std::string(CATALOGUE_TESTDATA) + "/json");
  ScriptedPeer peer;
  const std::string refUrl = reference.url();
  const std::string peerUrl = peer.url();
  const std::string probe =
      ServerAPI::CommandEnvelope("get_promo", std::nullopt).ToStructuredText();

  // `ok`: onSuccess was called, else onFail; `text`: what it received (`partial`: a part of it).
  struct Case {
    const char* name;
    std::string url, body;
    bool statusCheck;
    // Matters only for rows that use the peer's url; the reference server and offline rows hold 0.
    int peerStatus;
    std::string peerBody;
    bool ok;
    std::string text;
    bool partial = false;
  };
  const std::string taken = CreateUser("taken@example.com");
  const std::string unknown =
      ServerAPI::CommandEnvelope("no_such_command", std::nullopt).ToStructuredText();
  const std::string takenText = "An account with this email address already exists";
  // In the 503 row the body claims success, yet onFail receives the HTTP status line, because
  // CallPostCommand tests error() before it looks at the body. The array row shows that an "ok"
  // inside an element does not count: only a root object is read.
  const std::vector<Case> cases = {
      {"ok", refUrl, CreateUser("new@example.com"), true, 0, "", true, "Account created"},
      {"error member", refUrl, taken, true, 0, "", false, takenText},
      // Unchecked, an error in the body is a success here; the caller reads the body.
      {"error member, unchecked", refUrl, taken, false, 0, "", true, "\"status\":\"error\"", true},
      {"HTTP 4xx", refUrl, unknown, false, 0, "", false, "HTTP/1.1 400 Bad Request"},
      {"HTTP 5xx", peerUrl, probe, true, 503, R"({"status": "ok", "message": "hidden"})", false,
       "HTTP/1.1 503 Service Unavailable"},
      {"garbage, checked", peerUrl, probe, true, 200, "<html>oops", false, ""},
      {"garbage, unchecked", peerUrl, probe, false, 200, "<html>oops", true, "<html>oops"},
      {"empty, checked", peerUrl, probe, true, 200, "", false, ""},
      {"empty, unchecked", peerUrl, probe, false, 200, "", true, ""},
      {"status not exactly ok", peerUrl, probe, true, 200, R"({"status": "OK", "message": "no"})",
       false, "no"},
      {"not an object", peerUrl, probe, true, 200, R"([{"status": "ok"}])", false, ""},
      {"offline", "http://127.0.0.1:1", probe, true, 0, "", false, "Network error"},
  };
  // "taken" is registered once before the table runs.
  c.api->serverUrl = refUrl;
  ASSERT_EQ(RunCommand(c, taken, true).success, std::optional<std::string>("Account created"));

  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    c.api->serverUrl = k.url;
    // One peer serves all the rows, so its answer is replaced before each command starts.
    peer.status = k.peerStatus;
    peer.body = k.peerBody;
    Outcome out = RunCommand(c, k.body, k.statusCheck);
    EXPECT_EQ(out.calls, 1);
    // Picks the callback that should have run; the next check demands that the other one stayed
    // unset.
    const std::optional<std::string>& got = k.ok ? out.success : out.failure;
    EXPECT_FALSE(k.ok ? out.failure : out.success);
    // Guards the dereference below. Being an ASSERT, it also leaves the whole test, so the
    // remaining rows are not run.
    ASSERT_TRUE(got);
    if (k.partial)
      EXPECT_NE(got->find(k.text), std::string::npos) << *got;
    else
      EXPECT_EQ(*got, k.text);
  }
}

TEST_F(ChannelTest, ASilentServerEndsInNetworkError) {
  ScriptedPeer peer;
  peer.silent = true;
  engine::Http::Settings fast = engine::Http::settings();
  const engine::Http::Settings saved = fast;
  // A one-second stall limit makes the transfer give up soon. CallPostCommand then finds
  // isNetworkError and passes on its fixed text.
  fast.lowSpeedTimeSeconds = 1;
  engine::Http::SetSettings(fast);
  c.api->serverUrl = peer.url();
  Outcome out = RunCommand(
      c, ServerAPI::CommandEnvelope("get_promo", std::nullopt).ToStructuredText(), false);
  // The Http settings are set through a static call, so a value left in place would carry over
  // into later tests.
  engine::Http::SetSettings(saved);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.failure, std::optional<std::string>("Network error"));
}

// An answer beyond the answer limit is a network error, checked or not; one at the limit is
// read.
TEST_F(ChannelTest, AnAnswerOverTheLimitIsANetworkError) {
  ScriptedPeer peer;
  peer.body = R"({"status": "ok", "message": ")" + std::string(4000, 'x') + "\"}";
  const engine::Http::Settings saved = engine::Http::settings();
  c.api->serverUrl = peer.url();
  const std::string probe =
      ServerAPI::CommandEnvelope("get_promo", std::nullopt).ToStructuredText();
  for (bool statusCheck : {true, false}) {
    SCOPED_TRACE(statusCheck);
    engine::Http::Settings small = saved;
    // The body is 29 + 4000 + 2 = 4031 bytes, so a limit of 4030 is one byte short, and the 4031
    // set further down just fits.
    small.maxAnswerBytes = peer.body.size() - 1;
    engine::Http::SetSettings(small);
    Outcome over = RunCommand(c, probe, statusCheck);
    EXPECT_EQ(over.failure, std::optional<std::string>("Network error"));
    EXPECT_FALSE(over.success);
    small.maxAnswerBytes = peer.body.size();
    // CallPostCommand reads maxAnswerBytes anew for each request, so the raised limit holds from
    // the next command on.
    engine::Http::SetSettings(small);
    Outcome fits = RunCommand(c, probe, statusCheck);
    EXPECT_TRUE(fits.success);
    EXPECT_FALSE(fits.failure);
  }
  engine::Http::SetSettings(saved);
}

TEST_F(ChannelTest, BodiesAreSentAsAsciiJsonOrAsAFormPost) {
  ScriptedPeer peer;
  peer.body = R"({"id": 12})";
  c.api->serverUrl = peer.url();
  // The bytes C3 A9 are one character in UTF-8, so ToAscii turns the pair into a single question
  // mark. The quotes around Pro survive as JSON escapes.
  const std::string body = ServerAPI::CommandEnvelope("save_config",
                                                      JsonBuilder::Object()
                                                          .Set("name", "Caf\xC3\xA9 \"Pro\"")
                                                          .Set("products", JsonBuilder::Array()),
                                                      "t")
                               .ToCompactText();
  // Absent callbacks are skipped.
  Outcome silent = RunCommand(c, body, false);
  EXPECT_EQ(silent.calls, 1);

  // Starting from "unset" lets the later comparison with an empty text prove that the callback
  // wrote the error.
  std::string error = "unset", answer;
  bool done = false;
  c.api->StartTask(
      c.api->CallPlainPostCommand(body, [&](const std::string& e, const std::string& a) {
        error = e;
        answer = a;
        done = true;
      }));
  StepUntil(c, done);
  ASSERT_TRUE(done);
  EXPECT_EQ(error, "");
  EXPECT_EQ(answer, R"({"id": 12})");

  // The peer records requests while the test is running, so its lists are read under its mutex.
  std::lock_guard lock(peer.m);
  // Entry 0 comes from CallPostCommand and entry 1 from CallPlainPostCommand. Both carry the same
  // bytes: the form post changes the content type but does not percent-encode the text.
  ASSERT_EQ(peer.bodies.size(), 2u);
  const std::string sent =
      R"({"command":"save_config","parameters":{"name":"Caf? \"Pro\"","products":[]},"token":"t"})";
  EXPECT_EQ(peer.bodies[0], sent);
  EXPECT_EQ(peer.contentTypes[0], "application/json");
  EXPECT_EQ(peer.bodies[1], sent);
  EXPECT_EQ(peer.contentTypes[1], "application/x-www-form-urlencoded");

  // The plain POST reports the transport's own error text.
  c.api->serverUrl = "http://127.0.0.1:1";
  // Without this reset StepUntil would return at once and the second command would never be
  // stepped.
  done = false;
  c.api->StartTask(c.api->CallPlainPostCommand(body, [&](const std::string& e, const std::string&) {
    error = e;
    done = true;
  }));
  StepUntil(c, done);
  ASSERT_TRUE(done);
  EXPECT_FALSE(error.empty());
}

TEST_F(ChannelTest, StoppingTheComponentsTasksAbandonsACommandWithoutCallbacks) {
  ScriptedPeer peer;
  peer.silent = true;
  c.api->serverUrl = peer.url();
  int calls = 0;
  // One counter serves as both callbacks, since neither may run.
  auto count = [&](const std::string&) { ++calls; };
  c.api->StartTask(c.api->CallPostCommand(
      ServerAPI::CommandEnvelope("get_promo", std::nullopt).ToStructuredText(), count, count,
      false));
  // Steps until the peer holds the request, so that the stop hits a command already waiting for
  // its answer and not one still unsent.
  for (int i = 0; i < 2000; ++i) {
    c.scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(5);
    // Taken after the wait and released at the end of each pass, which leaves the peer free to
    // record a request meanwhile.
    std::lock_guard lock(peer.m);
    if (!peer.bodies.empty()) break;
  }
  c.api->StopAllTasks();
  // Ten further frames give a command that had survived the stop the chance to resume and be
  // counted.
  for (int i = 0; i < 10; ++i) c.scene.Step(1.0f / 60);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(c.api->RunningTaskCount(), 0);
}

}  // namespace
}  // namespace scooter
