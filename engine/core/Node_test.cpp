/*
 * Checks Node's hierarchy, pose and layer calls against values worked out by hand. Each test
 * builds its own Scene, which owns the nodes, so the raw pointers stay valid until the test ends.
 * The pose tests take +Z as forward and +Y as up, with angles in degrees, and compare with a small
 * tolerance because rotations round.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A top-level node reports a null parent although the scene's root node holds it. Paths may also
// climb: "../Tab_Prices" goes from Tab_Parts up to Tabs and down again.
TEST(NodeTest, ChildrenByIndexNameAndPath) {
  Scene scene;
  Node* canvas = scene.CreateNode("Canvas");
  Node* tabs = canvas->CreateChild("Tabs");
  Node* a = tabs->CreateChild("Tab_Parts");
  Node* b = tabs->CreateChild("Tab_Prices");
  EXPECT_EQ(tabs->childCount(), 2);
  EXPECT_EQ(tabs->GetChild(1), b);
  EXPECT_EQ(tabs->GetChild(2), nullptr);
  EXPECT_EQ(tabs->FindChild("Tab_Parts"), a);
  EXPECT_EQ(canvas->Find("Tabs/Tab_Prices"), b);
  EXPECT_EQ(scene.Find("/Canvas/Tabs/Tab_Parts"), a);
  EXPECT_EQ(scene.Find("Canvas/Nope"), nullptr);
  EXPECT_EQ(a->Find("../Tab_Prices"), b);
  EXPECT_EQ(b->Path(), "/Canvas/Tabs/Tab_Prices");
  EXPECT_EQ(tabs->parent(), canvas);
  EXPECT_EQ(canvas->parent(), nullptr);
}

// The _ForkPoint under first/first lies deeper than the one under second, yet is met earlier.
// Searching for "first" gives the outer node, since a node is tested before its own subtree.
TEST(NodeTest, DepthFirstFindVisitsChildrenBeforeLaterSiblings) {
  Scene scene;
  Node* top = scene.CreateNode("top");
  Node* first = top->CreateChild("first");
  Node* deep = first->CreateChild("first")->CreateChild("_ForkPoint");
  top->CreateChild("second")->CreateChild("_ForkPoint");
  EXPECT_EQ(top->FindDeep("_ForkPoint"), deep);
  EXPECT_EQ(top->FindDeep("first"), first);
  EXPECT_EQ(top->FindDeep("missing"), nullptr);
}

// The order goes from a, b, c to c, a, b, then c, b, a, then b, c, a.
TEST(NodeTest, SiblingIndexMoves) {
  Scene scene;
  Node* p = scene.CreateNode("p");
  Node* a = p->CreateChild("a");
  Node* b = p->CreateChild("b");
  Node* c = p->CreateChild("c");
  c->SetAsFirstSibling();
  EXPECT_EQ(p->GetChild(0), c);
  a->SetAsLastSibling();
  EXPECT_EQ(p->GetChild(2), a);
  b->SetSiblingIndex(0);
  EXPECT_EQ(p->GetChild(0), b);
  EXPECT_EQ(p->GetChild(1), c);
  EXPECT_EQ(a->GetSiblingIndex(), 2);
}

TEST(NodeTest, SetParentKeepsWorldPoseOrLocalPose) {
  Scene scene;
  Node* parent = scene.CreateNode("parent");
  parent->SetLocalPosition({1, 2, 3});
  parent->SetLocalEulerAngles({0, 90, 0});
  parent->SetLocalScale({2, 2, 2});

  Node* kept = scene.CreateNode("kept");
  kept->SetLocalPosition({5, 0, 0});
  // The local position has to become (1.5, -1, 2): scale 2 makes it (3, -2, 4), yaw 90 turns that
  // into (4, -2, -3), and adding (1, 2, 3) gives (5, 0, 0). The local scale becomes 0.5 to cancel
  // the parent's 2.
  kept->SetParent(parent, true);
  ExpectNear(kept->position(), {5, 0, 0});
  ExpectNear(kept->lossyScale(), {1, 1, 1});
  ExpectNear(kept->forward(), {0, 0, 1});

  Node* local = scene.CreateNode("local");
  local->SetLocalPosition({1, 0, 0});
  local->SetParent(parent, false);
  ExpectNear(local->localPosition(), {1, 0, 0});
  // Yaw 90 turns +X into -Z; scale 2 doubles it.
  ExpectNear(local->position(), {1, 2, 1});
  ExpectNear(local->forward(), {1, 0, 0});

  // Back to the top level keeps the world pose.
  local->SetParent(nullptr, true);
  EXPECT_EQ(local->parent(), nullptr);
  ExpectNear(local->position(), {1, 2, 1});
}

TEST(NodeTest, SetParentRefusesCycles) {
  Scene scene;
  Node* a = scene.CreateNode("a");
  Node* b = a->CreateChild("b");
  // b is already below a, so the tree must stay as it was; parents own their children, and a loop
  // would cut both nodes off from the scene.
  a->SetParent(b);
  EXPECT_EQ(b->parent(), a);
  EXPECT_EQ(a->parent(), nullptr);
}

// The fourth case fixes the order: pitch 30 first tilts forward to (0, -0.5, 0.866), then yaw 90
// swings the Z part onto X.
TEST(NodeTest, EulerAnglesFollowTheSceneConvention) {
  struct Case {
    Vector3 euler;
    Vector3 forward;
    Vector3 up;
  };
  // Pitch about X tilts forward downwards; yaw about Y turns forward towards +X.
  Case cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
      {{30, 90, 0}, {0.8660254f, -0.5f, 0}, {0.5f, 0.8660254f, 0}},
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
  };
  Scene scene;
  Node* n = scene.CreateNode("n");
  for (auto& c : cases) {
    n->SetLocalEulerAngles(c.euler);
    ExpectNear(n->forward(), c.forward);
    ExpectNear(n->up(), c.up);
    // Reading the angles back and applying them gives the same rotation.
    Node* m = scene.CreateNode("m");
    // Directions are compared rather than angles, because several Euler triples can describe one
    // rotation, as at pitch 90.
    m->SetLocalEulerAngles(n->localEulerAngles());
    ExpectNear(m->forward(), c.forward);
    ExpectNear(m->up(), c.up);
  }
}

TEST(NodeTest, LocalEulerAnglesReadBackInZeroTo360) {
  Scene scene;
  Node* n = scene.CreateNode("n");
  n->SetLocalEulerAngles({-10, -90, 0});
  ExpectNear(n->localEulerAngles(), {350, 270, 0}, 1e-3f);
}

TEST(NodeTest, TransformPointAndBack) {
  Scene scene;
  Node* a = scene.CreateNode("a");
  a->SetLocalPosition({0, 1, 0});
  a->SetLocalEulerAngles({0, 0, 90});
  Node* b = a->CreateChild("b");
  b->SetLocalPosition({2, 0, 0});
  // Roll 90 turns +X into +Y, so (2, 0, 0) becomes (0, 2, 0), and the parent's offset of 1 makes
  // it (0, 3, 0).
  ExpectNear(b->position(), {0, 3, 0});
  ExpectNear(a->InverseTransformPoint(b->position()), {2, 0, 0});
  b->SetPosition({1, 1, 1});
  ExpectNear(b->position(), {1, 1, 1});
}

}  // namespace
}  // namespace engine

#include "engine/core/Layers.h"

namespace engine {
namespace {

TEST(LayersTest, NamedLayersAndMasks) {
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("UI"), 5);
  EXPECT_EQ(Layers::NameToLayer("RanderLayer"), 8);
  EXPECT_EQ(Layers::NameToLayer("Nope"), -1);
  // A mask has the one bit of its layer set: 1 << 8 is 256.
  EXPECT_EQ(Layers::Mask(8), 256u);
  Scene scene;
  Node* top = scene.CreateNode("top");
  Node* child = top->CreateChild("child");
  top->SetLayerRecursively(Layers::NameToLayer("RanderLayer"));
  EXPECT_EQ(child->layer(), 8);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The orbit cameras turn around the build with RotateAround and move along their own axes.
TEST(NodeTest, RotateAroundOrbitsAPointAndTurnsTheNodeWithIt) {
  Scene scene;
  Node* camera = scene.CreateNode("Camera");
  camera->SetPosition(Vector3(0, 1, -3));
  // The offset from the point is (0, 0, -3); yaw 90 turns it into (-3, 0, 0), and adding the point
  // back gives (-3, 1, 0).
  camera->RotateAround(Vector3(0, 1, 0), Vector3(0, 1, 0), 90);
  ExpectNear(camera->position(), Vector3(-3, 1, 0));
  ExpectNear(camera->forward(), Vector3(1, 0, 0));  // still facing the point
  camera->RotateAround(Vector3(0, 1, 0), Vector3(0, 1, 0), -90);
  ExpectNear(camera->position(), Vector3(0, 1, -3));

  Node* parent = scene.CreateNode("Parent");
  parent->SetRotation(engine::math::FromToRotation(Vector3(0, 0, 1), Vector3(1, 0, 0)));
  Node* child = parent->CreateChild("Child");
  ExpectNear(child->TransformDirection(Vector3(0, 0, 1)), Vector3(1, 0, 0));
  ExpectNear(child->InverseTransformDirection(Vector3(1, 0, 0)), Vector3(0, 0, 1));
}

}  // namespace
}  // namespace engine
