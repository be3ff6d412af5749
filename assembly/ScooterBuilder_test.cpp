/*
 * Runs ScooterBuilder on small made-up parts and compares the poses it produces with poses worked
 * out from the attach points. PlacementTest takes the scene through start-up with default
 * templates and shadows in place; Build then clears whatever start-up made and assembles a fresh
 * default scooter. Some tests instead hand instantiated parts straight to the Reposition methods,
 * to try other tilts, a turned bar or an absent attach point. Expected values come from the same
 * PartFixtures fields that shape the parts, so changing a fixture number moves both sides
 * together.
 */
#include "assembly/ScooterBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

#include "assembly/testdata/PartFixtures.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "ui/BoolVariable.h"

namespace scooter {
namespace {

using engine::Node;
using engine::Vector3;

void ExpectNear(const Vector3& a, const Vector3& b, const char* what, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// EXPECT_NE does not end the test, so an absent point yields NaN. ExpectNear fails on NaN, which
// keeps a placement check from passing by accident.
Vector3 PointOf(Node* part, const char* name) {
  Node* p = ScooterBuilder::FindTransform(part, name);
  EXPECT_NE(p, nullptr) << name;
  return p ? p->position() : Vector3(NAN);
}

// Member order matters: b is bound to the builder inside t, so t has to be constructed first.
struct PlacementTest : ::testing::Test {
  testing::TestControllers t;
  testing::PartFixtures parts;
  ScooterBuilder& b = *t.builder;
  engine::LogCapture log;

  void SetUp() override {
    // Templates and shadows are set before the first step, because start-up can already build a
    // scooter from them.
    parts.SetDefaults(*t.loader);
    b.shadowDeck = parts.Plain("ShadowDeck", {0.2f, 0.001f, 0.6f});
    b.shadowFwheel = parts.Plain("ShadowF", {0.1f, 0.001f, 0.1f});
    b.shadowRwheel = parts.Plain("ShadowR", {0.1f, 0.001f, 0.1f});
    // Start-up: the build root, the catalogue, the bundle manifest (which fails
    // against the closed port), the default scooter.
    for (int i = 0; i < 600 && !t.api->IsReady(); ++i) t.scene.Step(1.0f / 60);
    // The loop gives up after 600 steps of 1/60 s, ten simulated seconds. A fatal failure in SetUp
    // keeps the test body from running.
    ASSERT_TRUE(t.api->IsReady());  // Start: the build root
  }
  // The start-up may already have built a scooter in the first frame: start over.
  void Build() {
    b.DeleteScooter();
    t.scene.Step(1.0f / 60);
    b.CreateStartScooter();
  }
  // The unit vector up the head tube, from "_ForkPoint" to "_HeadsetPoint".
  Vector3 TubeUp() const { return glm::normalize(parts.HeadsetPoint() - parts.forkPoint); }
};

TEST(FindTransformTest, TrimmedNamesDepthFirstRootFirst) {
  Node root(" _ForkPoint ");
  Node* a = root.CreateChild("A");
  // This match lies deeper than laterHit but under an earlier child, so a breadth-first search
  // would return the wrong node. Its padded name also shows that an exact match further on is not
  // preferred.
  Node* deepHit = a->CreateChild("\t_HeadsetPoint ");
  Node* laterHit = root.CreateChild("_HeadsetPoint");
  Node* other = root.CreateChild("_headsetpoint");
  EXPECT_EQ(ScooterBuilder::FindTransform(&root, "_ForkPoint"), &root);       // root first
  EXPECT_EQ(ScooterBuilder::FindTransform(&root, "_HeadsetPoint"), deepHit);  // depth first
  EXPECT_NE(ScooterBuilder::FindTransform(&root, "_HeadsetPoint"), laterHit);
  EXPECT_EQ(ScooterBuilder::FindTransform(&root, " _headsetpoint"), other);  // case-sensitive
  EXPECT_EQ(ScooterBuilder::FindTransform(&root, "_ClampPoint"), nullptr);
  EXPECT_EQ(ScooterBuilder::FindTransform(nullptr, "A"), nullptr);
}

TEST_F(PlacementTest, StartScooterPutsEveryPartOnItsAttachPoint) {
  Build();
  Node* root = b.objParent.get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "ObjParent");
  for (Node* n : {b.deck.get(), b.fork.get(), b.frontWheel.get(), b.rearWheel.get(),
                  b.headset.get(), b.clamp.get(), b.handlebar.get(), b.leftGrip.get(),
                  b.rightGrip.get(), b.shadowDeckTransform.get(), b.shadowFWheelTransform.get(),
                  b.shadowRWheelTransform.get()}) {
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->parent(), root) << n->name();  // never nested in each other
  }
  // Nine parts and three shadows; a leftover from the scooter that start-up may have built would
  // raise the count.
  EXPECT_EQ(root->childCount(), 12);
  // -1 means that no catalogue item is chosen and the default part is in use.
  for (int i : {b.deckIndex, b.forkIndex, b.wheelIndex, b.headsetIndex, b.clampIndex,
                b.compressionIndex, b.handlebarIndex, b.gripsIndex, b.griptapeId, b.griptapeIndex})
    EXPECT_EQ(i, -1);

  ExpectNear(b.deck->position(), Vector3(0), "deck at the origin");
  ExpectNear(b.fork->position(), parts.forkPoint, "fork on _ForkPoint");
  ExpectNear(b.headset->position(), parts.HeadsetPoint(), "headset on _HeadsetPoint");
  ExpectNear(b.rearWheel->position(), parts.rearWheelPoint, "rear wheel on _RearWheel");
  // The expected point is read from the placed fork, so this holds only if the wheel is positioned
  // after the fork has its final pose.
  ExpectNear(b.frontWheel->position(), PointOf(b.fork.get(), "_FrontWheel"), "front wheel");
  Vector3 clampPoint = PointOf(b.headset.get(), "_ClampPoint");
  ExpectNear(b.clamp->position(), clampPoint, "clamp on _ClampPoint");
  ExpectNear(b.handlebar->position(), clampPoint, "bar on the same _ClampPoint");
  ExpectNear(b.leftGrip->position(), PointOf(b.handlebar.get(), "_LeftGripPoint"), "left grip");
  ExpectNear(b.rightGrip->position(), PointOf(b.handlebar.get(), "_RightGripPoint"), "right");
}

TEST_F(PlacementTest, ForkAndHeadsetFollowTheHeadTubeAndCarryTheirDependants) {
  Build();
  // The steering axis: fork and headset up along the tube, tilted back by 7 degrees.
  ExpectNear(b.fork->up(), TubeUp(), "fork up the tube");
  ExpectNear(b.headset->up(), TubeUp(), "headset up the tube");
  // Angles read back as positive values, so a tilt of -7 degrees gives 360 - 7 = 353.
  EXPECT_NEAR(b.fork->localEulerAngles().x, 360 - parts.headTubeTilt, 1e-3f);
  ExpectNear(b.fork->right(), Vector3(1, 0, 0), "no roll");
  // The front axle hangs off the tilted fork: local (0, -0.12, 0.02) turned by -7 about X.
  float t = -parts.headTubeTilt * engine::kDeg2Rad;
  Vector3 local = parts.frontWheelPoint;
  // A rotation about X, written out to be independent of the engine's own maths. At -7 degrees (0,
  // -0.12, 0.02) becomes about (0, -0.1167, 0.0345), which puts the axle near (0, -0.0667,
  // 0.3345).
  Vector3 turned(0, local.y * std::cos(t) - local.z * std::sin(t),
                 local.y * std::sin(t) + local.z * std::cos(t));
  ExpectNear(b.frontWheel->position(), parts.forkPoint + turned, "front axle");
  ExpectNear(b.frontWheel->up(), TubeUp(), "front wheel takes the fork's frame");
  // Clamp and bar inherit the headset's tilt through "_ClampPoint".
  ExpectNear(b.clamp->up(), TubeUp(), "clamp tilt");
  ExpectNear(b.handlebar->up(), TubeUp(), "bar tilt");
  ExpectNear(b.rearWheel->up(), Vector3(0, 1, 0), "rear wheel level with the deck");
}

TEST_F(PlacementTest, SteeringTiltForEveryHeadTubeAngle) {
  for (float tilt : {0.0f, 7.0f, 12.0f, -5.0f}) {
    // The tilt must be set before Deck() is called, since the deck's "_HeadsetPoint" is computed
    // from it at that moment. TubeUp reads the same field, so both sides agree.
    parts.headTubeTilt = tilt;
    Node* deck = engine::Instantiate(*parts.Deck(), b.objParent.get());
    Node* fork = engine::Instantiate(*parts.Fork(), b.objParent.get());
    Node* headset = engine::Instantiate(*parts.Headset(), b.objParent.get());
    fork->SetLocalEulerAngles({20, 70, 5});  // whatever it had is discarded
    ASSERT_TRUE(b.RepositionFork(fork, deck));
    ASSERT_TRUE(b.RepositionHeadSet(headset, deck));
    ExpectNear(fork->up(), TubeUp(), ("fork, tilt " + std::to_string(tilt)).c_str());
    ExpectNear(headset->up(), TubeUp(), ("headset, tilt " + std::to_string(tilt)).c_str());
    // With the up axis this fixes the whole orientation, yaw and roll included. At tilt 0 it is
    // (1, 0, 0) x (0, 1, 0) = (0, 0, 1).
    ExpectNear(fork->forward(), glm::cross(Vector3(1, 0, 0), TubeUp()), "fork forward");
    EXPECT_EQ(fork->parent(), b.objParent.get());
  }
}

TEST_F(PlacementTest, GripsPointTheirXAxisAtTheMiddleOfTheBar) {
  Build();
  // A bar turned about all three axes and lifted: the rule holds whatever the pose.
  Node* bar = engine::Instantiate(*parts.Handlebar(), b.objParent.get());
  bar->SetPosition({0.3f, 1.1f, -0.2f});
  bar->SetEulerAngles({15, 25, -35});
  for (Vector3 gripEuler : {Vector3(0), Vector3(30, 40, 50), Vector3(180, 0, 90)}) {
    Node* left = engine::Instantiate(*parts.Grips(), b.objParent.get());
    Node* right = engine::Instantiate(*parts.Grips(), b.objParent.get());
    left->SetLocalEulerAngles(gripEuler);
    right->SetLocalEulerAngles(gripEuler);
    ASSERT_TRUE(b.RepositionLeftGrip(left, bar));
    ASSERT_TRUE(b.RepositionRightGrip(right, bar));
    // The grips face each other: from the left point the middle lies along the bar's +X, from the
    // right point along its -X. The spin of a grip about that axis is not checked.
    Vector3 mid = PointOf(bar, "_MidGripPoint");
    ExpectNear(left->position(), PointOf(bar, "_LeftGripPoint"), "left on its point");
    ExpectNear(right->position(), PointOf(bar, "_RightGripPoint"), "right on its point");
    ExpectNear(left->right(), glm::normalize(mid - left->position()), "left +X to the middle");
    ExpectNear(right->right(), glm::normalize(mid - right->position()), "right +X to middle");
    EXPECT_EQ(left->parent(), b.objParent.get());
  }
}

TEST_F(PlacementTest, PlacementKeepsWorkingWhenTheBuildRootIsMoved) {
  // The root is posed before Build, so the parts are placed under a turned parent. Mixing up local
  // and world coordinates would go unnoticed with the root at the origin.
  b.objParent->SetPosition({1, 2, 3});
  b.objParent->SetEulerAngles({0, 90, 0});
  Build();
  // Everything relative to the deck is as it was at the origin.
  Vector3 forkInDeck = b.deck->InverseTransformPoint(b.fork->position());
  ExpectNear(forkInDeck, parts.forkPoint, "fork in the deck's frame");
  ExpectNear(b.deck->InverseTransformDirection(b.fork->up()), TubeUp(), "tilt in deck frame");
}

TEST_F(PlacementTest, MissingAttachPointLeavesThePartAndSaysWhich) {
  Build();
  Node* bare = engine::Instantiate(*parts.Plain("Bare"), b.objParent.get());
  Node* clamp = engine::Instantiate(*parts.Plain("C"), b.objParent.get());
  clamp->SetPosition({5, 5, 5});
  // Plain parts carry a mesh but no attach points, so the lookup fails. The call must then return
  // false, leave the pose alone and log the method, both parts and the point.
  EXPECT_FALSE(b.RepositionClamp(clamp, bare));
  ExpectNear(clamp->position(), Vector3(5), "unchanged");
  EXPECT_TRUE(log.Contains(
      "RepositionClamp: \"Bare\" has no attach point \"_ClampPoint\"; \"C\" stays where it is"));
  EXPECT_FALSE(b.RepositionFork(nullptr, b.deck.get()));
}

TEST_F(PlacementTest, ShadowsMoveUnderTheWheelsATenthOfASecondAfterTheirPlacement) {
  Build();
  ExpectNear(b.shadowFWheelTransform->position(), Vector3(0), "not yet moved");
  t.scene.Step(0.05f);
  ExpectNear(b.shadowRWheelTransform->position(), Vector3(0), "not yet after 0.05 s");
  // The two steps add up to 0.11 s, just past the delay of a tenth of a second.
  t.scene.Step(0.06f);
  // h is the world height of the rear wheel's first mesh: its box on the level deck.
  float h = parts.wheelSize.y;
  ExpectNear(b.shadowFWheelTransform->position(), b.frontWheel->position() - Vector3(0, h / 2, 0),
             "front shadow");
  ExpectNear(b.shadowRWheelTransform->position(), b.rearWheel->position() - Vector3(0, h / 2, 0),
             "rear shadow");
  Vector3 rearShadow = b.shadowRWheelTransform->position();
  // The deck shadow takes x and z from the deck but its height from the rear shadow, so it lies at
  // ground level: y = 0 - 0.11 / 2 = -0.055.
  ExpectNear(b.shadowDeckTransform->position(),
             Vector3(b.deck->position().x, rearShadow.y, b.deck->position().z), "deck shadow");

  // A turned rear wheel: the height is that of its world box, not of the mesh.
  b.shadowRWheelTransform->SetPosition(Vector3(0));
  b.rearWheel->SetEulerAngles({45, 0, 0});
  b.RepositionShadows();
  // At 45 degrees the world box is (0.11 + 0.11) * 0.7071 = 0.1556 high, so the shadow lies 0.0778
  // below the axle instead of 0.055. The direct call acts at once, without the delay.
  float diag = (parts.wheelSize.y + parts.wheelSize.z) * std::sqrt(0.5f);
  EXPECT_NEAR(b.shadowRWheelTransform->position().y, b.rearWheel->position().y - diag / 2, 1e-4f);

  // Without shadows nothing moves.
  b.useShadows = false;
  b.shadowRWheelTransform->SetPosition(Vector3(9));
  b.RepositionShadows();
  ExpectNear(b.shadowRWheelTransform->position(), Vector3(9), "useShadows off");
}

TEST_F(PlacementTest, SecondStartScooterReusesTheShadowsAtTheOrigin) {
  Build();
  Node* shadow = b.shadowDeckTransform.get();
  t.scene.Run(10, 0.05f);
  b.DeleteScooter();
  t.scene.Step(0.01f);
  EXPECT_EQ(b.objParent->childCount(), 3);  // the shadows stay
  EXPECT_FALSE(b.deck);
  b.CreateStartScooter();
  EXPECT_EQ(b.shadowDeckTransform.get(), shadow);
  // Three kept shadows plus nine new parts; creating the shadows again would give 15.
  EXPECT_EQ(b.objParent->childCount(), 12);
}

TEST_F(PlacementTest, CompletenessNeedsEveryCategoryAndAClamp) {
  Build();
  EXPECT_FALSE(b.CheckIfCurBuildCompleted());
  struct Case {
    const char* name;
    // -1 stands for not chosen, while 0 is already a valid choice. Either a clamp or a compression
    // is enough, but the griptape has no substitute.
    int clamp, compression, griptape;
    bool complete;
  } cases[] = {
      {"everything", 0, -1, 2, true},
      {"clamp left default", -1, -1, 0, false},
      {"compression instead", -1, 0, 0, true},
      {"no griptape", 1, -1, -1, false},
  };
  for (auto& c : cases) {
    b.deckIndex = b.forkIndex = b.wheelIndex = b.headsetIndex = b.handlebarIndex = b.gripsIndex = 0;
    b.clampIndex = c.clamp;
    b.compressionIndex = c.compression;
    b.griptapeIndex = c.griptape;
    EXPECT_EQ(b.CheckIfCurBuildCompleted(), c.complete) << c.name;
    // The check also publishes its result in this variable, so both must agree after each call.
    EXPECT_EQ(t.scooterComplete->Value(), c.complete) << c.name;
  }
  b.deckIndex = -1;
  EXPECT_FALSE(b.CheckIfCurBuildCompleted());
}

}  // namespace
}  // namespace scooter
