// Signing in and out, registering and changing the account, against the reference server on
// loopback, and against a stand-in where the answer itself is the point.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "catalogue/SaveLoad.h"
#include "catalogue/ServerAPI.h"
#include "catalogue/UserSession.h"
#include "catalogue/testdata/ReferenceServer.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/device/Files.h"
#include "engine/net/Http.h"
#include "engine/text/TextEncoding.h"
#include "ui/GameEventListener.h"

namespace scooter {
namespace {

using testing::TestControllers;

bool StepUntil(engine::Scene& scene, const std::function<bool()>& done, int maxFrames = 600) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    scene.Step(1.0f / 60);
    engine::Http::WaitForActivity(10);
  }
  return done();
}

// The configurator's controllers talking to one server, with the account's scene pieces.
struct Accounts {
  TestControllers t;
  std::shared_ptr<GameEvent> userChanged = std::make_shared<GameEvent>();
  engine::Node* loginBar = t.scene.CreateNode("LoadingBarLogin");
  int userChangedRaised = 0;

  explicit Accounts(const std::string& url) {
    t.scene.Keep(userChanged);
    t.api->serverUrl = url;
    t.api->userChangedEvent = userChanged.get();
    t.ui->loadingBarLogin = loginBar;
    loginBar->SetActive(false);
    engine::Node* node = t.scene.CreateNode("UserChanged");
    node->SetActive(false);  // a listener registers when it is shown
    auto* listener = node->AddComponent<GameEventListener>();
    listener->gameEvent = userChanged.get();
    listener->response.AddListener([this] { ++userChangedRaised; });
    node->SetActive(true);
    // Start-up done and its requests answered, so the tests see only their own transfers.
    EXPECT_TRUE(StepUntil(t.scene,
                          [this] { return t.api->IsReady() && engine::Http::ActiveCount() == 0; }));
  }

  // Every message shown or waiting, oldest first.
  std::vector<std::string> Messages() const {
    std::vector<std::string> all;
    if (!t.ui->ShownMessageText().empty()) all.push_back(t.ui->ShownMessageText());
    for (auto& m : t.ui->msgQueue) all.push_back(m.text);
    return all;
  }
  bool Idle() const { return !loginBar->activeSelf(); }

  void Login(const std::string& email, const std::string& password) {
    t.api->LoginRequest(email, password);
    EXPECT_TRUE(loginBar->activeSelf());
    ASSERT_TRUE(StepUntil(t.scene, [&] { return Idle(); }));
  }

  struct Outcome {
    bool done = false, ok = false;
    std::string message;
  };
  Outcome Register(const std::string& fn, const std::string& email, const std::string& pw) {
    Outcome o;
    t.api->RegisterNewUser(
        fn, fn, email, pw,
        [&](const std::string& m) {
          o = {true, true, m};
        },
        [&](const std::string& m) {
          o = {true, false, m};
        });
    EXPECT_TRUE(StepUntil(t.scene, [&] { return o.done; }));
    return o;
  }
  Outcome Update(const std::string& fn, const std::string& ln, const std::string& ops,
                 const std::string& nps) {
    Outcome o;
    t.api->UpdateAccInfo(
        fn, ln, ops, nps,
        [&](const std::string& m) {
          o = {true, true, m};
        },
        [&](const std::string& m) {
          o = {true, false, m};
        });
    EXPECT_TRUE(StepUntil(t.scene, [&] { return o.done; }));
    return o;
  }
  // An update refused before anything is sent: answered at once, no transfer started.
  std::string RefusedUpdate(const std::string& ops) {
    Outcome o;
    t.api->UpdateAccInfo(
        "Kai", "Rider", ops, "new",
        [&](const std::string& m) {
          o = {true, true, m};
        },
        [&](const std::string& m) {
          o = {true, false, m};
        });
    EXPECT_TRUE(o.done && !o.ok);
    EXPECT_EQ(engine::Http::ActiveCount(), 0u);
    return o.message;
  }
};

std::optional<UserSession> StoredSession() {
  UserSession s;
  if (!SaveLoad::LoadFromFile(s, SaveLoad::DataFilename)) return std::nullopt;
  return s;
}

struct ReferenceServerTest : ::testing::Test {
  testing::ReferenceServer reference{std::string(CATALOGUE_TESTDATA) + "/json"};
  const std::string& url() const { return reference.url(); }
};

TEST_F(ReferenceServerTest, MixedCaseSignInIsLowerCasedAndSignsInWithSessionRecord) {
  Accounts a(url());
  auto reg = a.Register("Rider", "Kai.Rider@Example.COM", "first secret");
  EXPECT_TRUE(reg.ok) << reg.message;
  EXPECT_EQ(reg.message, "Account created");

  a.Login("KAI.rider@example.com", "first secret");
  ASSERT_TRUE(a.t.api->LocalUser());
  const LocalUser& user = *a.t.api->LocalUser();
  EXPECT_EQ(user.Email(), "kai.rider@example.com");
  EXPECT_EQ(user.First_name(), "Rider");
  EXPECT_EQ(user.Last_name(), "Rider");
  EXPECT_GT(user.Id(), 0);
  EXPECT_EQ(user.Token().size(), 43u);
  EXPECT_EQ(a.t.api->token, user.Token());
  EXPECT_TRUE(a.t.api->logged);
  EXPECT_TRUE(a.t.loggedIn->Value());
  EXPECT_EQ(a.userChangedRaised, 1);
  EXPECT_EQ(a.Messages(), std::vector<std::string>{"Login Successful"});

  auto session = StoredSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Id(), "kai.rider@example.com");
  EXPECT_TRUE(session->VerifySession("first secret"));
  EXPECT_FALSE(session->VerifySession("First secret"));
  auto bytes = engine::Files::ReadAllBytes(SaveLoad::PathOf(SaveLoad::DataFilename));
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->find(engine::TextEncoding::Utf8ToUtf16LE("secret")), std::string::npos);
}

TEST_F(ReferenceServerTest, AFailedSignInWritesTheSessionRecordButLeavesTheUserSignedOut) {
  Accounts a(url());
  ASSERT_TRUE(a.Register("Rider", "kai@example.com", "right").ok);
  a.Login("kai@example.com", "wrong");
  EXPECT_FALSE(a.t.api->LocalUser());
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_FALSE(a.t.loggedIn->Value());
  EXPECT_EQ(a.userChangedRaised, 0);
  EXPECT_EQ(a.Messages(),
            std::vector<std::string>{"Login Failed \nWrong email address or password"});
  // Written before the answer is looked at.
  auto session = StoredSession();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->Id(), "kai@example.com");
  // And an update without a signed-in user goes nowhere.
  EXPECT_EQ(a.RefusedUpdate("wrong"), "Error");
}

TEST_F(ReferenceServerTest, RegisteringNeitherSignsInNorWritesTheSessionAndReportsRefusals) {
  Accounts a(url());
  auto first = a.Register("Rider", "kai@example.com", "secret");
  EXPECT_TRUE(first.ok);
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_FALSE(a.t.loggedIn->Value());
  EXPECT_EQ(a.userChangedRaised, 0);
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::DataFilename)));

  auto again = a.Register("Other", "KAI@example.com", "secret");
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.message, "An account with this email address already exists");
}

TEST_F(ReferenceServerTest, AccountUpdateChecksTheCurrentPasswordThenChangesNamesAndPassword) {
  Accounts a(url());
  ASSERT_TRUE(a.Register("Kai", "kai@example.com", "old pass").ok);
  a.Login("kai@example.com", "old pass");
  ASSERT_TRUE(a.t.api->logged);

  EXPECT_EQ(a.RefusedUpdate("not it"), "Incorrect current password");

  auto updated = a.Update("Kaia", "Rider", "old pass", "new pass");
  EXPECT_TRUE(updated.ok) << updated.message;
  EXPECT_EQ(updated.message, "Account updated");
  const LocalUser& user = *a.t.api->LocalUser();
  EXPECT_EQ(user.First_name(), "Kaia");
  EXPECT_EQ(user.Last_name(), "Rider");
  EXPECT_EQ(user.Email(), "kai@example.com");
  EXPECT_EQ(user.Token(), a.t.api->token);
  auto session = StoredSession();
  ASSERT_TRUE(session);
  EXPECT_TRUE(session->VerifySession("new pass"));
  EXPECT_FALSE(session->VerifySession("old pass"));

  // The server took both: a fresh sign-in needs the new password and brings the new name.
  a.t.api->LogoutRequest();
  a.Login("kai@example.com", "old pass");
  EXPECT_FALSE(a.t.api->logged);
  a.Login("kai@example.com", "new pass");
  ASSERT_TRUE(a.t.api->logged);
  EXPECT_EQ(a.t.api->LocalUser()->First_name(), "Kaia");
}

TEST_F(ReferenceServerTest, SignOutClearsTheUserAndTheSessionAndUpdatesFailWithError) {
  Accounts a(url());
  ASSERT_TRUE(a.Register("Kai", "kai@example.com", "pass").ok);
  a.Login("kai@example.com", "pass");
  ASSERT_TRUE(a.t.api->logged);

  a.t.api->LogoutRequest();
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_FALSE(a.t.api->LocalUser());
  EXPECT_EQ(a.t.api->token, "");
  EXPECT_FALSE(a.t.loggedIn->Value());
  EXPECT_EQ(a.userChangedRaised, 2);
  EXPECT_FALSE(engine::Files::Exists(SaveLoad::PathOf(SaveLoad::DataFilename)));

  EXPECT_EQ(a.RefusedUpdate("pass"), "Error");
}

TEST(AccountsOfflineTest, SignInWithoutAServerReportsAMissingConnection) {
  Accounts a("http://127.0.0.1:1");
  a.Login("kai@example.com", "pass");
  EXPECT_FALSE(a.t.api->logged);
  EXPECT_EQ(a.Messages(),
            std::vector<std::string>{"Login Failed \nInternet connection is missing"});
}

// A server that answers every login with a fixed text, and records the bodies.
struct LoginStandIn {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  int status = 200;
  std::string answer;
  std::mutex m;
  std::vector<std::string> bodies;

  LoginStandIn() {
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(1);  // the test's end need not wait for idle connections
    server.Post("/", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(m);
      bodies.push_back(req.body);
      res.status = status;
      res.set_content(answer, "application/json");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
  }
  ~LoginStandIn() {
    server.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
  std::string LoginBody() {
    std::lock_guard lock(m);
    for (auto& b : bodies)
      if (b.find("\"login\"") != std::string::npos) return b;
    return {};
  }
};

TEST(LoginAnswerTest, TheTokenLengthAndTheTransportDecideTheSignIn) {
  struct Case {
    const char* name;
    int status;
    std::string answer;
    bool signedIn;
    const char* message;
  };
  const std::string t20(20, 'x'), t21(21, 'x');
  const Case cases[] = {
      {"20-character token", 200,
       R"({"token":")" + t20 + R"(","id":7,"first_name":"Kai","last_name":"R"})", false,
       "Login Failed \nWrong email address or password"},
      {"21-character token", 200,
       R"({"token":")" + t21 + R"(","id":7,"first_name":"Kai","last_name":"R"})", true,
       "Login Successful"},
      {"no names", 200, R"({"token":")" + t21 + R"(","id":"8"})", true, "Login Successful"},
      {"not JSON", 200, "<html>oops</html>", false,
       "Login Failed \nWrong email address or password"},
      {"HTTP error", 500, R"({"token":")" + t21 + R"("})", false,
       "Login Failed \nInternet connection is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoginStandIn standIn;
    standIn.status = c.status;
    standIn.answer = c.answer;
    Accounts a(standIn.url());
    a.Login("Kai@Example.com", "p\"w");
    EXPECT_EQ(a.t.api->logged, c.signedIn);
    EXPECT_EQ(a.t.loggedIn->Value(), c.signedIn);
    EXPECT_EQ(a.Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(
        standIn.LoginBody(),
        R"({"command":"login", "parameters":{"login":"kai@example.com", "password":"p\"w"}})");
    if (c.signedIn) {
      const LocalUser& user = *a.t.api->LocalUser();
      EXPECT_EQ(user.Token(), t21);
      EXPECT_EQ(user.Email(), "kai@example.com");
      EXPECT_EQ(user.First_name(), c.answer.find("first_name") != std::string::npos ? "Kai" : "");
    }
  }
}

TEST(LoginAnswerTest, TheAccountUpdateCarriesTheSignedInUsersToken) {
  LoginStandIn standIn;
  const std::string token(30, 't');
  standIn.answer = R"({"token":")" + token + R"(","id":42,"first_name":"Kai","last_name":"R"})";
  Accounts a(standIn.url());
  a.Login("kai@example.com", "pw");
  ASSERT_TRUE(a.t.api->logged);
  standIn.answer = R"({"status":"ok","message":"Account updated"})";
  EXPECT_TRUE(a.Update("Kai", "Rider", "pw", "pw2").ok);
  std::lock_guard lock(standIn.m);
  EXPECT_EQ(standIn.bodies.back(),
            R"({"command":"update_user", "parameters":{"customer_id":"42", "fields":)"
            R"({"first_name":"Kai", "last_name":"Rider", "password":"pw2"}}, "token":")" +
                token + "\"}");
}

}  // namespace
}  // namespace scooter
