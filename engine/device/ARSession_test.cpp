#include "engine/device/ARSession.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/device/ARPlaneManager.h"
#include "engine/device/ARRaycastManager.h"

namespace engine {
namespace {

// Waits for the availability check the way the AR checker does, and records the answer.
class Checker : public Component {
  ENGINE_COMPONENT(Checker)
 public:
  std::vector<ARSession::State> seen;
  bool done = false;

 protected:
  void Start() override { StartTask(Check()); }

 private:
  Task Check() {
    seen.push_back(ARSession::state());
    if (ARSession::state() == ARSession::State::None ||
        ARSession::state() == ARSession::State::CheckingAvailability)
      co_await ARSession::CheckAvailability();
    seen.push_back(ARSession::state());
    done = true;
  }
};

// A camera 1.5 m above the floor, 2 m behind the origin, looking 30 degrees down along +Z,
// with a 1000 x 1000 pixel screen: a point maps to a ray through a 90-degree frustum.
SimulatedFloorAR::Ray CameraRay(const Vector2& p) {
  Vector3 origin(0.0f, 1.5f, -2.0f);
  float x = (p.x / 1000.0f) * 2.0f - 1.0f;
  float y = (p.y / 1000.0f) * 2.0f - 1.0f;
  Quaternion down = math::AngleAxis(30.0f, Vector3(1, 0, 0));
  return {origin, down * glm::normalize(Vector3(x, y, 1.0f))};
}

class ARSessionTest : public ::testing::Test {
 protected:
  void SetUp() override { ARSession::Reset(); }
  void TearDown() override { ARSession::Reset(); }
  Scene scene_;
};

TEST_F(ARSessionTest, DesktopWithoutSimulationIsUnsupported) {
  Node* ar = scene_.CreateNode("AR");
  ar->AddComponent<ARSession>();
  auto* raycast = ar->AddComponent<ARRaycastManager>();
  auto* checker = scene_.CreateNode("Checker")->AddComponent<Checker>();
  scene_.Run(4, 1.0f / 60.0f);
  ASSERT_TRUE(checker->done);
  EXPECT_EQ(checker->seen.back(), ARSession::State::Unsupported);
  EXPECT_EQ(ARSession::state(), ARSession::State::Unsupported);
  std::vector<ARRaycastHit> hits;
  EXPECT_FALSE(raycast->Raycast(Vector2(500, 500), hits));
}

TEST_F(ARSessionTest, SimulatedFloorGoesThroughTheStatesAndIsHit) {
  ARSession::SetSimulated(true, &CameraRay);
  Node* ar = scene_.CreateNode("AR");
  auto* planes = ar->AddComponent<ARPlaneManager>();
  std::vector<ARPlaneManager::PlanesChanged> changes;
  planes->AddPlanesChangedListener(
      [&](const ARPlaneManager::PlanesChanged& c) { changes.push_back(c); });
  auto* raycast = ar->AddComponent<ARRaycastManager>();
  auto* checker = scene_.CreateNode("Checker")->AddComponent<Checker>();
  ar->AddComponent<ARSession>();
  EXPECT_EQ(ARSession::state(), ARSession::State::CheckingAvailability);

  std::vector<ARSession::State> states;
  for (int i = 0; i < 6; ++i) {
    scene_.Step(1.0f / 60.0f);
    if (states.empty() || states.back() != ARSession::state()) states.push_back(ARSession::state());
  }
  EXPECT_EQ(states, (std::vector<ARSession::State>{ARSession::State::SessionInitializing,
                                                   ARSession::State::SessionTracking}));
  ASSERT_TRUE(checker->done);
  EXPECT_EQ(checker->seen.front(), ARSession::State::CheckingAvailability);
  EXPECT_NE(checker->seen.back(), ARSession::State::Unsupported);

  // The floor is reported as added once.
  ASSERT_EQ(changes.size(), 1u);
  ASSERT_EQ(changes[0].added.size(), 1u);
  EXPECT_EQ(changes[0].added[0].trackableId, SimulatedFloorAR::kFloorId);
  EXPECT_EQ(planes->trackables().size(), 1u);

  // The screen centre looks 30 degrees down: the floor 1.5 / tan(30°) ahead of the camera.
  std::vector<ARRaycastHit> hits;
  ASSERT_TRUE(raycast->Raycast(Vector2(500, 500), hits, TrackableType::All));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].position.x, 0.0f, 1e-4f);
  EXPECT_NEAR(hits[0].position.y, 0.0f, 1e-6f);
  EXPECT_NEAR(hits[0].position.z, -2.0f + 1.5f / std::tan(30.0f * kDeg2Rad), 1e-3f);
  EXPECT_NEAR(hits[0].distance, 3.0f, 1e-3f);  // 1.5 / sin(30°)
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinPolygon);

  // Far off the floor's outline only its infinite extension is hit.
  ASSERT_TRUE(raycast->Raycast(Vector2(500, 700), hits));
  EXPECT_EQ(hits[0].hitType, TrackableType::PlaneWithinInfinity);
  EXPECT_FALSE(raycast->Raycast(Vector2(500, 700), hits, TrackableType::PlaneWithinPolygon));
  // Above the horizon nothing is hit; neither when planes are not asked for.
  EXPECT_FALSE(raycast->Raycast(Vector2(500, 1000), hits));
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(raycast->Raycast(Vector2(500, 500), hits, TrackableType::FeaturePoint));

  scene_.Run(3, 1.0f / 60.0f);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ARSessionTest, HiddenSessionStopsTracking) {
  ARSession::SetSimulated(true, &CameraRay);
  Node* ar = scene_.CreateNode("AR");
  ar->AddComponent<ARSession>();
  auto* raycast = ar->AddComponent<ARRaycastManager>();
  scene_.Run(4, 1.0f / 60.0f);
  ASSERT_EQ(ARSession::state(), ARSession::State::SessionTracking);
  ar->SetActive(false);
  EXPECT_EQ(ARSession::state(), ARSession::State::Ready);
  std::vector<ARRaycastHit> hits;
  EXPECT_FALSE(raycast->Raycast(Vector2(500, 500), hits));
}

}  // namespace
}  // namespace engine
