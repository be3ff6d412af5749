/*
 * Steps scenes by fixed frame times and checks the exact frame in which tasks go on. Runner owns
 * the tasks, and the coroutines below report to it through Mark, which stores strings such as
 * "after@6". Comparing the whole list therefore checks order and timing together. Most tests step
 * once before starting a task, so that it begins in frame 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Runs the tasks the tests give it and records what they did in which frame.
class Runner : public Component {
  ENGINE_COMPONENT(Runner)
 public:
  std::vector<std::string> events;
  void Mark(const std::string& what) {
    events.push_back(what + "@" + std::to_string(Time::frameCount()));
  }
};

Task WaitHalfSecond(Runner* r) {
  r->Mark("begin");
  co_await Seconds{0.5f};
  r->Mark("after");
}

// The name is taken by value so that the coroutine frame owns it; a reference to a caller's
// temporary would dangle after the first wait.
Task CountFrames(Runner* r, int frames, std::string name) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  r->Mark(name);
}

Task AwaitHandle(Runner* r, TaskHandle other) {
  co_await other;
  r->Mark("parent");
}

Task AwaitNested(Runner* r) {
  r->Mark("outer-begin");
  co_await CountFrames(r, 2, "inner");
  r->Mark("outer-end");
}

// Has no end of its own, so it goes on until something stops it.
Task Forever(Runner* r) {
  for (;;) {
    co_await NextFrame{};
    r->Mark("tick");
  }
}

Task AtEndOfFrame(Runner* r, bool* rendered) {
  co_await EndOfFrame{};
  r->Mark(*rendered ? "eof-after-render" : "eof-before-render");
}

Task Until(Runner* r, const int* counter) {
  co_await WaitUntil{[counter] { return *counter >= 3; }};
  r->Mark("until");
}

struct Fixture : ::testing::Test {
  Scene scene;
  Runner* runner = scene.CreateNode("runner")->AddComponent<Runner>();
};

TEST_F(Fixture, HalfSecondWaitResumesAtTheRightStep) {
  // Fixed frame time 0.1 s: started in frame 1 (t = 0.1), resumes at t = 0.6, frame 6.
  scene.Step(0.1f);
  runner->StartTask(WaitHalfSecond(runner));
  // Four more steps reach frame 5 at t = 0.5, one step short of the due time.
  scene.Run(4, 0.1f);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"begin@1"}));
  scene.Step(0.1f);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"begin@1", "after@6"}));
}

TEST_F(Fixture, WaitsAreTableDriven) {
  struct Case {
    float dt;
    float wait;
    int expectedFrame;  // frame of resumption when started in frame 1
  };
  // Frame n is at n * dt and the wait is due at dt + wait. With dt 0.3 and wait 0.5 that is 0.8,
  // first passed in frame 3 at 0.9. A wait of 0 still takes one frame.
  for (Case c : {Case{0.1f, 0.5f, 6}, Case{0.25f, 0.5f, 3}, Case{0.3f, 0.5f, 3},
                 Case{0.1f, 0.0f, 2}, Case{1.0f / 60, 1.0f, 61}}) {
    Scene s;
    auto* r = s.CreateNode("r")->AddComponent<Runner>();
    s.Step(c.dt);
    auto coro = [](Runner* r, float w) -> Task {
      co_await Seconds{w};
      r->Mark("done");
    };
    r->StartTask(coro(r, c.wait));
    for (int i = 0; i < 100 && r->events.empty(); ++i) s.Step(c.dt);
    ASSERT_EQ(r->events.size(), 1u);
    EXPECT_EQ(r->events[0], "done@" + std::to_string(c.expectedFrame))
        << "dt " << c.dt << " wait " << c.wait;
  }
}

TEST_F(Fixture, TaskAwaitingAnotherResumesInTheFrameTheOtherFinishes) {
  scene.Step(0.1f);
  // The parent is started first so it is checked before the child in each pass.
  TaskHandle child;
  // The handle goes in by address because the child starts later; the parent reads it in frame 2.
  // Parameters are copied into the coroutine frame, while captures would die with this temporary
  // lambda.
  auto parent = runner->StartTask([](Runner* r, TaskHandle* c) -> Task {
    co_await NextFrame{};
    co_await *c;
    r->Mark("parent");
  }(runner, &child));
  child = runner->StartTask(CountFrames(runner, 3, "child"));
  scene.Run(5, 0.1f);
  // The child waits through frames 2, 3 and 4, and its end resumes the parent within the same
  // pass.
  EXPECT_EQ(runner->events, (std::vector<std::string>{"child@4", "parent@4"}));
  EXPECT_TRUE(parent.Done());
}

TEST_F(Fixture, NestedTaskRunsInsideTheAwaitingTask) {
  scene.Step(0.1f);
  auto h = runner->StartTask(AwaitNested(runner));
  EXPECT_TRUE(h.Running());
  scene.Run(3, 0.1f);
  // Two waits from frame 1 bring the inner task to frame 3, where its end hands control straight
  // back to the outer one.
  EXPECT_EQ(runner->events, (std::vector<std::string>{"outer-begin@1", "inner@3", "outer-end@3"}));
  EXPECT_TRUE(h.Done());
  EXPECT_FALSE(h.Stopped());
}

TEST_F(Fixture, StopAllTasksEndsThemWithNoFurtherStep) {
  scene.Step(0.1f);
  auto a = runner->StartTask(Forever(runner));
  auto b = runner->StartTask(AwaitNested(runner));
  scene.Step(0.1f);
  runner->StopAllTasks();
  size_t seen = runner->events.size();
  scene.Run(5, 0.1f);
  EXPECT_EQ(runner->events.size(), seen);
  EXPECT_TRUE(a.Stopped());
  EXPECT_TRUE(b.Stopped());
  EXPECT_EQ(runner->RunningTaskCount(), 0);
}

TEST_F(Fixture, OwnerGoingAwayEndsItsTasks) {
  struct Case {
    const char* what;
    void (*end)(Scene&, Runner*);
  };
  Case cases[] = {
      {"destroy component", [](Scene&, Runner* r) { Destroy(r); }},
      {"destroy node", [](Scene&, Runner* r) { Destroy(r->node()); }},
      {"hide node", [](Scene&, Runner* r) { r->node()->SetActive(false); }},
      {"hide parent", [](Scene&, Runner* r) { r->node()->parent()->SetActive(false); }},
  };
  for (auto& c : cases) {
    Scene s;
    Node* top = s.CreateNode("top");
    auto* r = s.CreateNode("r", top)->AddComponent<Runner>();
    std::vector<std::string>* events = &r->events;
    int ticks = 0;
    // The count lives in the test, not in the Runner, which some cases destroy.
    auto counting = [](int* t) -> Task {
      for (;;) {
        co_await NextFrame{};
        ++*t;
      }
    };
    s.Step(0.1f);
    auto h = r->StartTask(counting(&ticks));
    // Due at 0.1 + 0.3 = 0.4 s, in frame 4, after the owner has gone. A call that outlived it
    // would add 100 and break the comparison below.
    r->Invoke([&ticks] { ticks += 100; }, 0.3f);
    s.Step(0.1f);
    EXPECT_EQ(ticks, 1) << c.what;
    c.end(s, r);
    s.Step(0.1f);  // a deferred destroy takes effect at the end of this frame
    int after = ticks;
    s.Run(5, 0.1f);
    EXPECT_EQ(ticks, after) << c.what;
    // One tick comes in frame 2, and a deferred destroy may allow one more in frame 3.
    EXPECT_LE(after, 2) << c.what;
    EXPECT_TRUE(h.Stopped()) << c.what;
    (void)events;
  }
}

TEST_F(Fixture, StoppingAWaitedTaskLetsTheWaiterGoOn) {
  scene.Step(0.1f);
  auto forever = runner->StartTask(Forever(runner));
  runner->StartTask(AwaitHandle(runner, forever));
  scene.Step(0.1f);
  forever.Stop();
  scene.Step(0.1f);
  // Stopping turns the wait on the task into a frame wait that is already due, so the parent goes
  // on in the next pass, in frame 3.
  EXPECT_EQ(runner->events.back(), "parent@3");
}

TEST_F(Fixture, EndOfFrameRunsAfterRendering) {
  bool rendered = false;
  // The flag is set by the render hook alone, so the event's name tells which came first.
  scene.SetRenderHook([&] { rendered = true; });
  runner->StartTask(AtEndOfFrame(runner, &rendered));
  scene.Step(0.1f);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"eof-after-render@1"}));
}

TEST_F(Fixture, WaitUntilChecksEachFrame) {
  int counter = 0;
  // The counter is 0 here, so the task suspends. It is raised before each step and reaches 3 just
  // ahead of frame 3.
  runner->StartTask(Until(runner, &counter));
  for (int i = 0; i < 5; ++i) {
    ++counter;
    scene.Step(0.1f);
  }
  EXPECT_EQ(runner->events, (std::vector<std::string>{"until@3"}));
}

TEST_F(Fixture, TaskStoppingItselfDoesNothingMore) {
  // A task that stops its own component's tasks runs on only to its next wait.
  auto selfStop = [](Runner* r) -> Task {
    r->Mark("a");
    // The scheduler only marks a running task as stopped, so "b" is still recorded; the frame is
    // released once the wait below suspends it.
    r->StopAllTasks();
    r->Mark("b");
    co_await NextFrame{};
    r->Mark("never");
  };
  scene.Step(0.1f);
  auto h = runner->StartTask(selfStop(runner));
  scene.Run(3, 0.1f);
  EXPECT_EQ(runner->events, (std::vector<std::string>{"a@1", "b@1"}));
  EXPECT_TRUE(h.Stopped());
}

TEST_F(Fixture, InvokeCallsOnceAfterTheDelayAndCanBeCancelled) {
  int calls = 0;
  scene.Step(0.1f);
  runner->Invoke([&] { ++calls; }, 0.2f);
  EXPECT_TRUE(runner->IsInvoking());
  // The call is due at 0.1 + 0.2 = 0.3 s, which the second step reaches.
  scene.Run(2, 0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(runner->IsInvoking());
  runner->Invoke([&] { ++calls; }, 0.2f);
  runner->CancelInvoke();
  // The cancelled call was due at 0.5 s; three steps go past that, to 0.6 s.
  scene.Run(3, 0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(Fixture, TaskOnHiddenComponentIsNotStarted) {
  runner->node()->SetActive(false);
  auto h = runner->StartTask(Forever(runner));
  // Forever records nothing before its first wait, so the handle is what shows at once that no
  // task is running.
  EXPECT_TRUE(h.Done());
  scene.Run(2, 0.1f);
  EXPECT_TRUE(runner->events.empty());
}

}  // namespace
}  // namespace engine
