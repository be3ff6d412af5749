/*
 * Checks ray casts against real scenes: order and distance of hits, the filters that drop them,
 * turned and scaled boxes, rays from a camera, and colliders without a mesh. The fixture owns a
 * fresh scene for each test, and its Box helper places cubes whose faces are easy to work out by
 * hand. Expected distances are centre minus half size along the ray.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

struct PhysicsTest : ::testing::Test {
  Scene scene;
  Node* Box(const char* name, Vector3 pos, float size = 1.0f) {
    Node* n = scene.CreateNode(name);
    n->SetPosition(pos);
    // The mesh goes in before the collider, which takes its size from the mesh when enabled.
    n->AddComponent<MeshFilter>()->mesh = Primitives::Cube(size);
    n->AddComponent<BoxCollider>();
    return n;
  }
};

TEST_F(PhysicsTest, NearestHitFirstWithPointAndDistance) {
  Node* far = Box("far", {0, 0, 10});
  Node* near = Box("near", {0, 0, 4});
  Ray ray({0, 0, 0}, {0, 0, 1});
  auto hit = Physics::Raycast(ray, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node.get(), near);
  // The unit cube centred at z = 4 has its near face at 4 - 0.5 = 3.5; the far one gives 10 - 0.5
  // = 9.5.
  EXPECT_NEAR(hit->distance, 3.5f, 1e-4f);
  EXPECT_NEAR(glm::length(hit->point - Vector3(0, 0, 3.5f)), 0.0f, 1e-4f);
  auto all = Physics::RaycastAll(ray);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].node.get(), near);
  EXPECT_EQ(all[1].node.get(), far);
  EXPECT_NEAR(all[1].distance, 9.5f, 1e-4f);
}

TEST_F(PhysicsTest, MaxDistanceLayersAndInactiveCollidersLimitHits) {
  Node* a = Box("a", {0, 0, 4});
  Node* b = Box("b", {0, 0, 8});
  Ray ray({0, 0, 0}, {0, 0, 1});
  // The near face is at 3.5, so a limit of 3.0 misses it and 3.6 reaches it.
  EXPECT_FALSE(Physics::Raycast(ray, 3.0f));
  EXPECT_TRUE(Physics::Raycast(ray, 3.6f));
  a->SetLayer(Layers::kUI);
  auto hit = Physics::Raycast(ray, 100.0f, Layers::Mask(Layers::kDefault));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->node.get(), b);
  b->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray, 100.0f, Layers::Mask(Layers::kDefault)));
  // This cast uses the default mask, so the layer no longer hides the first box; its disabled
  // collider does, while the second node is inactive.
  a->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 5, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, RotatedScaledBoxesAndMeshBounds) {
  Node* n = scene.CreateNode("plank");
  n->AddComponent<MeshFilter>()->mesh = Primitives::Box({4, 0.2f, 1});
  auto* c = n->AddComponent<BoxCollider>();
  EXPECT_EQ(c->size, Vector3(4, 0.2f, 1)) << "sized from the mesh";
  n->SetPosition({0, 0, 5});
  n->SetEulerAngles({0, 90, 0});  // the long side now runs along Z
  n->SetLocalScale({1, 1, 2});
  // Along +X the plank is 2 wide (its scaled Z), so the hit is at x = -1.
  auto hit = Physics::Raycast(Ray({-10, 0, 5}, {1, 0, 0}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, -1.0f, 1e-4f);
  EXPECT_NEAR(hit->distance, 9.0f, 1e-4f);
  // Along Z it is 4 long.
  hit = Physics::Raycast(Ray({0, 0, -10}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  // The centre is at z = 5 and half the length is 2, so the ray enters at 3.
  EXPECT_NEAR(hit->point.z, 3.0f, 1e-4f);
  // The plank is 0.2 high, so its top is at y = 0.1 and a ray at 0.2 passes over it.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0.2f, -10}, {0, 0, 1})));
  Bounds wb = c->bounds();
  // Extents are half sizes: 4 / 2 along Z and 2 / 2 along X.
  EXPECT_NEAR(wb.extents.z, 2.0f, 1e-4f);
  EXPECT_NEAR(wb.extents.x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ScreenPointThroughTheCameraHitsWhatIsThere) {
  Input::SetScreenSize(540, 960);
  Node* camNode = scene.CreateNode("Camera");
  camNode->SetPosition({0, 1, -5});
  camNode->LookAt({0, 0, 0});
  auto* cam = camNode->AddComponent<Camera>();
  Node* left = Box("left", {-1.5f, 0, 0});
  Node* right = Box("right", {1.5f, 0, 0});
  for (Node* target : {left, right}) {
    // Projecting a centre to the screen and casting back through that point must find the same
    // box.
    Vector3 s = cam->WorldToScreenPoint(target->position());
    auto hit = Physics::Raycast(cam->ScreenPointToRay(s), 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node.get(), target);
  }
  // Column 270 is the middle of the 540 wide screen, so the ray runs between the boxes, whose
  // inner faces are at x = -1 and x = 1.
  EXPECT_FALSE(Physics::Raycast(cam->ScreenPointToRay(Vector2(270, 950))));
}

TEST_F(PhysicsTest, ColliderWithoutMeshNeedsASize) {
  Node* n = scene.CreateNode("empty");
  auto* c = n->AddComponent<BoxCollider>();
  EXPECT_EQ(c->size, Vector3(0));
  EXPECT_FALSE(c->FitToMesh());
  // A size set after enabling counts at once, since Intersect reads it on each call; the near face
  // is at 3 - 1 = 2.
  c->size = Vector3(2);
  n->SetPosition({0, 0, 3});
  auto hit = Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}));
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
