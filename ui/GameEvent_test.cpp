/*
 * Checks the event channel together with its listeners, the shared variables and their creation by
 * name from scene files. The channel tests record each answer by name in one vector, so they can
 * compare the order as well as the number of calls. The last test takes the whole path, from JSON
 * text through the loader to a raised channel that changes a node.
 */
#include "ui/GameEvent.h"

#include <gtest/gtest.h>

#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"
#include "ui/BoolVariable.h"
#include "ui/CompositeBoolVar.h"
#include "ui/GameEventListener.h"
#include "ui/LanguageVariable.h"
#include "ui/SharedValueTypes.h"

namespace scooter {
namespace {

struct ChannelTest : ::testing::Test {
  engine::Scene scene;
  GameEvent* channel = scene.Keep(std::make_shared<GameEvent>());
  std::vector<std::string> calls;

  // Makes a node with a listener that writes its name into calls. The response is added after
  // registration, which works because the channel holds the listener and reads its response only
  // when raised.
  GameEventListener* Listener(const std::string& name) {
    auto* l = scene.CreateNode(name)->AddComponent<GameEventListener>();
    l->gameEvent = channel;
    l->node()->SetActive(false);  // registers when shown, with its channel set
    l->node()->SetActive(true);
    l->response.AddListener([this, name] { calls.push_back(name); });
    return l;
  }
};

TEST_F(ChannelTest, RaiseCallsFromTheLastRegisteredToTheFirst) {
  Listener("a");
  Listener("b");
  Listener("c");
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ChannelTest, AListenerHidingItselfInItsResponseSkipsNoOther) {
  Listener("a");
  auto* b = Listener("b");
  Listener("c");
  // This second response runs after the one that records "b". Hiding the node unregisters b in the
  // middle of Raise: the list a, b, c loses index 1, and the loop goes on at index 0 with a.
  b->response.AddListener([b] { b->node()->SetActive(false); });
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(channel->listeners.size(), 2u);
  calls.clear();
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
}

TEST_F(ChannelTest, OnlyShownListenersAnswerAndRegisteringTwiceKeepsOneEntry) {
  auto* a = Listener("a");
  engine::LogCapture log;
  channel->RegisterListener(a);
  EXPECT_TRUE(log.Contains("Listener already subscribed"));
  EXPECT_EQ(channel->listeners.size(), 1u);

  // Hiding runs OnDisable, which takes the listener off the channel, so the raise below reaches
  // nobody until the node is shown again.
  a->node()->SetActive(false);
  EXPECT_TRUE(channel->listeners.empty());
  channel->UnregisterListener(a);  // not in the list: nothing happens
  channel->Raise();
  EXPECT_TRUE(calls.empty());
  a->node()->SetActive(true);
  channel->Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

  auto* silent = scene.CreateNode("silent")->AddComponent<GameEventListener>();
  silent->gameEvent = channel;
  silent->node()->SetActive(false);
  silent->node()->SetActive(true);
  channel->Raise();  // a listener without a response is skipped quietly
  // The "a" of the previous raise is still in calls, so this raise added exactly one more.
  EXPECT_EQ(calls.size(), 2u);
}

// Each condition pairs a variable with the value it must have. A composite without conditions is
// false, not true as an empty "all of" would be.
TEST(SharedValueTest, CompositeIsTrueExactlyWhenEveryConditionHasItsNormalState) {
  BoolVariable loggedIn, complete;
  CompositeBoolVar composite;
  EXPECT_FALSE(composite.Value());  // no conditions
  composite.conditions.push_back({&loggedIn, true});
  loggedIn.SetValue(true);
  EXPECT_TRUE(composite.Value());
  loggedIn.SetValue(false);
  EXPECT_FALSE(composite.Value());
  // Expects false from complete, so the composite holds with loggedIn true and complete false, and
  // fails once complete turns true.
  composite.conditions.push_back({&complete, false});
  loggedIn.SetValue(true);
  EXPECT_TRUE(composite.Value());
  complete.SetValue(true);
  EXPECT_FALSE(composite.Value());

  LanguageVariable language;
  EXPECT_EQ(language.Value(), LanguageCode::English);
  language.SetValue(LanguageCode::French);
  // Pins the numbers behind the enumerators, so that inserting or reordering languages before them
  // fails here.
  EXPECT_EQ(static_cast<int>(language.Value()), 14);
  EXPECT_EQ(static_cast<int>(LanguageCode::Unknown), 42);
}

TEST(SharedValueTest, SceneFilesCanCreateTheObjectsByName) {
  SharedValueTypes::Register();
  for (const char* name : {"BoolVariable", "LanguageVariable", "CompositeBoolVar", "GameEvent"})
    EXPECT_NE(engine::TypeRegistry::CreateObject(name), nullptr) << name;
  EXPECT_TRUE(engine::TypeRegistry::HasComponent("GameEventListener"));
  auto flag = engine::TypeRegistry::CreateObject("BoolVariable");
  // The field names are those a scene file has to use, so renaming one in Fields shows up here.
  EXPECT_EQ(engine::TypeRegistry::FieldNames(*flag), (std::vector<std::string>{"val"}));
  auto composite = engine::TypeRegistry::CreateObject("CompositeBoolVar");
  EXPECT_EQ(engine::TypeRegistry::FieldNames(*composite), (std::vector<std::string>{"conditions"}));
}

}  // namespace
}  // namespace scooter

#include "engine/scenefile/SceneLoader.h"

namespace scooter {
namespace {

// "$partsChanged" names the object by its id and "/Badge" the node by its path. Raise reaching the
// response also shows that the loader set gameEvent before the listener was enabled, since
// OnEnable registers with the channel it finds then.
TEST(GameEventListenerTest, SceneFileBindsTheResponse) {
  SharedValueTypes::Register();
  engine::Scene scene;
  std::string error;
  ASSERT_TRUE(engine::SceneLoader::LoadSceneText(R"({
      "objects": [{"id": "partsChanged", "type": "GameEvent"}],
      "nodes": [
        {"name": "Badge"},
        {"name": "Listener", "components": [{"type": "GameEventListener",
            "gameEvent": "$partsChanged",
            "response": [{"target": "/Badge", "call": "Node.SetActive", "arg": false}]}]}]})",
                                                 "listener.json", scene, &error))
      << error;
  auto* listener = scene.Find("Listener")->GetComponent<GameEventListener>();
  ASSERT_NE(listener, nullptr);
  ASSERT_TRUE(listener->gameEvent);
  EXPECT_EQ(listener->response.GetPersistentEventCount(), 1);
  listener->gameEvent->Raise();
  EXPECT_FALSE(scene.Find("Badge")->activeSelf());
}

}  // namespace
}  // namespace scooter
