#pragma once

// The configurator's controllers talking to one server, with the pieces of the scene the
// account operations use: the account loading indicator and a listener on the user-changed
// channel.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/net/Http.h"
#include "ui/GameEventListener.h"

namespace scooter::testing {

// Steps frames until `done` or the frame budget is spent, letting transfers progress.
inline bool StepUntil(engine::Scene& scene, const std::function<bool()>& done,
                      int maxFrames = 600) {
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
  engine::LogCapture log;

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

  // Every message shown (as the log has them: a message may have come and gone while the
  // test waited) and then those waiting, oldest first.
  std::vector<std::string> Messages() const {
    std::vector<std::string> all;
    for (auto& line : log.Lines())
      if (line.text.rfind("Message: ", 0) == 0) all.push_back(line.text.substr(9));
    for (auto& m : t.ui->msgQueue) all.push_back(m.text);
    return all;
  }
  void ClearMessages() {
    t.ui->msgQueue.clear();
    t.ui->ShowNextMsg();
    log.Clear();
  }
  bool Idle() const { return !loginBar->activeSelf(); }

  void Login(const std::string& email, const std::string& password) {
    t.api->LoginRequest(email, password);
    EXPECT_TRUE(loginBar->activeSelf());
    // The sign-in's own answer and the list requests it starts.
    ASSERT_TRUE(StepUntil(t.scene, [&] { return Idle() && engine::Http::ActiveCount() == 0; }));
  }

  struct Outcome {
    bool done = false, ok = false;
    std::string message;
  };
  static std::function<void(const std::string&)> Record(Outcome& o, bool ok) {
    return [&o, ok](const std::string& m) { o = {true, ok, m}; };
  }
  Outcome Register(const std::string& fn, const std::string& email, const std::string& pw) {
    Outcome o;
    t.api->RegisterNewUser(fn, fn, email, pw, Record(o, true), Record(o, false));
    EXPECT_TRUE(StepUntil(t.scene, [&] { return o.done; }));
    return o;
  }
  Outcome Update(const std::string& fn, const std::string& ln, const std::string& ops,
                 const std::string& nps) {
    Outcome o;
    t.api->UpdateAccInfo(fn, ln, ops, nps, Record(o, true), Record(o, false));
    EXPECT_TRUE(StepUntil(t.scene, [&] { return o.done; }));
    return o;
  }
  // An update refused before anything is sent: answered at once, no transfer started.
  std::string RefusedUpdate(const std::string& ops) {
    Outcome o;
    // A sign-in's build lists may still be on their way; the update adds no transfer.
    const size_t before = engine::Http::ActiveCount();
    t.api->UpdateAccInfo("Kai", "Rider", ops, "new", Record(o, true), Record(o, false));
    EXPECT_TRUE(o.done && !o.ok);
    EXPECT_EQ(engine::Http::ActiveCount(), before);
    return o.message;
  }
};

}  // namespace scooter::testing
