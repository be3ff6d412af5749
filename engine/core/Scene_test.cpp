/*
 * Checks when the scene calls its components and when handles to destroyed objects turn null.
 * Recorder components write each callback into the running test's event list, and the tests step
 * the scene by hand and compare the list, clearing it between phases. The last test covers the
 * scaled and real clocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Points at the running test's list; while it is null, Say records nothing.
std::vector<std::string>* gEvents = nullptr;

class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  std::string tag = "r";

 protected:
  void Say(const char* what) {
    if (gEvents) gEvents->push_back(tag + "." + what);
  }
  void Awake() override { Say("Awake"); }
  void OnEnable() override { Say("OnEnable"); }
  void Start() override { Say("Start"); }
  void Update() override { Say("Update"); }
  void LateUpdate() override { Say("LateUpdate"); }
  void OnDisable() override { Say("OnDisable"); }
  void OnDestroy() override { Say("OnDestroy"); }
  void OnApplicationPause(bool p) override { Say(p ? "Pause" : "Resume"); }
};

class Other : public Component {
  ENGINE_COMPONENT(Other)
};

// Adds one Recorder in its first Update; the flag keeps later frames from adding more.
class Spawner : public Component {
  ENGINE_COMPONENT(Spawner)
 public:
  bool done = false;

 protected:
  void Update() override {
    if (!done) {
      done = true;
      node()->AddComponent<Recorder>();
    }
  }
};

struct SceneTest : ::testing::Test {
  std::vector<std::string> events;
  // The scene is a local of the test body, so it is gone before TearDown, and callbacks from its
  // destructor still find a live list.
  void SetUp() override { gEvents = &events; }
  void TearDown() override { gEvents = nullptr; }
};

TEST_F(SceneTest, LifecycleOrder) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  auto* r = n->AddComponent<Recorder>();
  // On an active node Awake and OnEnable run inside AddComponent, while Start waits for the next
  // Step.
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  events.clear();
  scene.Step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
  events.clear();
  n->SetActive(false);
  scene.Step(0.1f);
  n->SetActive(true);
  // The step taken while hidden adds no Update, and showing the node again repeats neither Awake
  // nor Start.
  EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable", "r.OnEnable"}));
  events.clear();
  scene.SetApplicationPaused(true);
  scene.SetApplicationPaused(false);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Pause", "r.Resume"}));
  events.clear();
  Ptr<Recorder> h(r);
  Destroy(r);
  EXPECT_TRUE(h);  // deferred: still there during this frame
  // A component queued for destruction still gets this frame's Update and LateUpdate, as the
  // queues are drained at the end of Step.
  scene.Step(0.1f);
  EXPECT_EQ(events,
            (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_FALSE(h);
  EXPECT_TRUE(h == nullptr);
}

TEST_F(SceneTest, ComponentOnHiddenNodeWaitsForActivation) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  n->SetActive(false);
  n->AddComponent<Recorder>();
  scene.Step(0.1f);
  EXPECT_TRUE(events.empty());
  // Even Awake was held back while the node was hidden; it runs now, before the Step that brings
  // Start.
  n->SetActive(true);
  scene.Step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                              "r.LateUpdate"}));
}

TEST_F(SceneTest, HandlesReadNullAfterDestroy) {
  Scene scene;
  Node* top = scene.CreateNode("top");
  Node* child = top->CreateChild("child");
  auto* comp = child->AddComponent<Other>();
  Ptr<Node> hTop(top), hChild(child);
  Ptr<Other> hComp(comp);
  // The converted handle shares the same record as hComp, so both turn null together.
  Ptr<Component> hBase = hComp;

  Destroy(top);
  EXPECT_TRUE(hTop && hChild && hComp);
  scene.Step(0.1f);
  EXPECT_FALSE(hTop);
  EXPECT_FALSE(hChild);
  EXPECT_FALSE(hComp);
  EXPECT_FALSE(hBase);

  Node* now = scene.CreateNode("now");
  Ptr<Node> hNow(now);
  DestroyImmediate(now);
  EXPECT_FALSE(hNow);
  EXPECT_TRUE(scene.RootNodes().empty());
}

TEST_F(SceneTest, DestroyImmediateOfAComponentKeepsTheNode) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  auto* o = n->AddComponent<Other>();
  Ptr<Other> h(o);
  DestroyImmediate(o);
  EXPECT_FALSE(h);
  EXPECT_EQ(n->GetComponent<Other>(), nullptr);
  // GetComponent skips ended components anyway, so the count is what shows that it was really
  // removed from the node.
  EXPECT_EQ(n->componentCount(), 0);
}

TEST_F(SceneTest, GetComponentInChildrenRespectsHiddenNodes) {
  Scene scene;
  Node* top = scene.CreateNode("top");
  Node* hidden = top->CreateChild("hidden");
  Node* shown = top->CreateChild("shown");
  // The hidden one comes first in child order, so the default search must skip it to reach
  // inShown, and with true it is found first.
  auto* inHidden = hidden->AddComponent<Other>();
  auto* inShown = shown->AddComponent<Other>();
  hidden->SetActive(false);
  EXPECT_EQ(top->GetComponentInChildren<Other>(), inShown);
  EXPECT_EQ(top->GetComponentInChildren<Other>(true), inHidden);
  EXPECT_EQ(top->GetComponentsInChildren<Other>().size(), 1u);
  EXPECT_EQ(top->GetComponentsInChildren<Other>(true).size(), 2u);
  // Null because the search starts on a node that is itself inactive, although the component sits
  // right there.
  EXPECT_EQ(hidden->GetComponentInChildren<Other>(), nullptr);
  EXPECT_EQ(shown->GetComponentInParent<Other>(), inShown);
}

TEST_F(SceneTest, DetachedTreeRunsNothingUntilAdopted) {
  Scene scene;
  auto tree = std::make_unique<Node>("template");
  // The tag can be set after AddComponent because no Awake has run on a detached tree; every event
  // then carries "t".
  tree->CreateChild("part")->AddComponent<Recorder>()->tag = "t";
  scene.Step(0.1f);
  EXPECT_TRUE(events.empty());
  Node* placed = scene.Adopt(std::move(tree));
  EXPECT_EQ(placed->scene(), &scene);
  scene.Step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"t.Awake", "t.OnEnable", "t.Start", "t.Update",
                                              "t.LateUpdate"}));
}

TEST_F(SceneTest, ComponentAddedDuringUpdateStartsNextFrame) {
  Scene scene;
  scene.CreateNode("n")->AddComponent<Spawner>();
  scene.Step(0.1f);
  // The Recorder arrives after the start queue was taken and lies past the count fixed for this
  // frame, so it gets Awake and OnEnable at once but no Start, Update or LateUpdate.
  EXPECT_EQ(events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  events.clear();
  scene.Step(0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(SceneTest, DisabledComponentSkipsUpdateButKeepsItsTasks) {
  Scene scene;
  auto* r = scene.CreateNode("n")->AddComponent<Recorder>();
  scene.Step(0.1f);
  int ticks = 0;
  // The counter is passed as a parameter because a coroutine keeps its parameters in its own
  // frame, while captures would vanish with the temporary lambda.
  r->StartTask([](int* t) -> Task {
    for (;;) {
      co_await NextFrame{};
      ++*t;
    }
  }(&ticks));
  events.clear();
  r->SetEnabled(false);
  scene.Run(2, 0.1f);
  EXPECT_EQ(events, (std::vector<std::string>{"r.OnDisable"}));
  // One tick for each of the two frames: disabling calls OnDisable but leaves tasks running,
  // unlike destroying.
  EXPECT_EQ(ticks, 2);
}

// Scaled time slows what waits on it (tasks, eased motion); real time runs on.
TEST(TimeTest, TimeScaleSlowsScaledTimeOnly) {
  Scene scene;  // starts the clock over at scale 1
  Time::SetTimeScale(0.5f);
  // With scale 0.5, a step of 0.1 adds 0.05 to scaled time and the full 0.1 to real time.
  scene.Step(0.1f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::time(), 0.05f);
  EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 0.1f);
  Time::SetTimeScale(-1);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "never backwards";
  // The scale is static and outlives this scene, so it is put back.
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace engine
