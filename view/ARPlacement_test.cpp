#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/ARPlaneManager.h"
#include "engine/device/ARRaycastManager.h"
#include "engine/device/ARSession.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "view/ARChecker.h"
#include "view/AREventsReporter.h"
#include "view/ARManager.h"
#include "view/PlacementController.h"
#include "view/TwoFingerTwist.h"

namespace scooter {
namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

// The desktop's simulated floor seen through a real camera 1.6 m up, looking down at the
// origin from 3 m away: the configurator's AR mode without an AR device.
class ARPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::ARSession::Reset();
    Input::Reset();
    Input::SetScreenSize(540, 960);
    cameraNode = scene.CreateNode("Main Camera");
    camera = cameraNode->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    LookFrom(0.0f);
    engine::ARSession::SetSimulated(true, [this](const Vector2& p) {
      engine::Ray r = camera->ScreenPointToRay(p);
      return engine::SimulatedFloorAR::Ray{r.origin, r.direction};
    });
    arNode = scene.CreateNode("AR Session");
    planes = arNode->AddComponent<engine::ARPlaneManager>();
    raycast = arNode->AddComponent<engine::ARRaycastManager>();
    arNode->AddComponent<engine::ARSession>();
    build = scene.CreateNode("ObjParent");
    manager = scene.CreateNode("ARManager")->AddComponent<ARManager>();
    manager->movableObject = build;
    manager->raycastManager = raycast;
    tapHint = scene.CreateNode("Img_TapToPlace");
    tapHint->SetActive(false);
    manager->tapToPlaceImage = tapHint;
    arButton = scene.CreateNode("Btn_AR");
    manager->normalUI = {arButton};
  }
  void TearDown() override {
    engine::ARSession::Reset();
    Input::Reset();
  }

  // The camera on a circle of 3 m around the origin, at `yaw` degrees, 1.6 m up.
  void LookFrom(float yaw) {
    float r = glm::radians(yaw);
    cameraNode->SetPosition(Vector3(-3.0f * std::sin(r), 1.6f, -3.0f * std::cos(r)));
    cameraNode->LookAt(Vector3(0, 0, 0));
  }
  // Where the screen centre's ray meets the floor.
  Vector3 FloorUnderCentre() const {
    engine::Ray ray = camera->ScreenPointToRay(Vector2(270, 480));
    float t = -ray.origin.y / ray.direction.y;
    return ray.origin + t * ray.direction;
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.Step(kFrame);
  }

  engine::Scene scene;
  engine::Node* cameraNode = nullptr;
  engine::Camera* camera = nullptr;
  engine::Node* arNode = nullptr;
  engine::ARPlaneManager* planes = nullptr;
  engine::ARRaycastManager* raycast = nullptr;
  engine::Node* build = nullptr;
  engine::Node* tapHint = nullptr;
  engine::Node* arButton = nullptr;
  ARManager* manager = nullptr;
};

TEST_F(ARPlacementTest, TheBuildFollowsTheScreenCentreUntilATapThenGoesBackOnLeaving) {
  Run(1);
  manager->SwitchToARMode();
  EXPECT_FALSE(arButton->activeSelf());
  // Before the floor is tracked nothing is under the centre: the build waits out of sight.
  EXPECT_EQ(build->position(), Vector3(0, 10, 0));
  Run(6);
  ASSERT_EQ(engine::ARSession::state(), engine::ARSession::State::SessionTracking);
  EXPECT_TRUE(tapHint->activeSelf());
  EXPECT_NEAR(glm::distance(build->position(), FloorUnderCentre()), 0.0f, 1e-3f);

  // Turning the phone moves the build along with the screen centre.
  LookFrom(40.0f);
  Run(1);
  EXPECT_NEAR(glm::distance(build->position(), FloorUnderCentre()), 0.0f, 1e-3f);

  // A tap fixes it where it is.
  Input::FeedTouchDown(0, Vector2(100, 100));
  Run(1);
  Input::FeedTouchUp(0, Vector2(100, 100));
  Run(1);
  EXPECT_FALSE(manager->moveMode);
  EXPECT_FALSE(tapHint->activeSelf());
  Vector3 placed = build->position();
  LookFrom(-30.0f);
  Run(3);
  EXPECT_EQ(build->position(), placed);

  // Moving it again follows the centre until the next tap.
  manager->BtnChangePosition();
  Run(1);
  EXPECT_NEAR(glm::distance(build->position(), FloorUnderCentre()), 0.0f, 1e-3f);

  manager->SwitchToNormalMode();
  EXPECT_EQ(build->position(), Vector3(0, 0, 0));
  EXPECT_EQ(build->rotation(), engine::math::Identity());
  EXPECT_TRUE(arButton->activeSelf());
}

TEST_F(ARPlacementTest, ThePlacedBuildTurnsAQuarterFromTheCameraHeading) {
  Run(7);
  manager->SwitchToARMode();
  // Camera yaws (read back in [0, 360)) and the build's yaw that follows: +90, wrapped.
  for (auto [cameraYaw, buildYaw] :
       std::vector<std::pair<float, float>>{{300, 30}, {0, 90}, {200, 290}, {270, 0}}) {
    cameraNode->SetEulerAngles(Vector3(20, cameraYaw, 0));
    manager->PlaceObj(Vector2(270, 480));
    EXPECT_NEAR(build->eulerAngles().y, buildYaw, 0.01f) << "camera yaw " << cameraYaw;
    EXPECT_NEAR(build->eulerAngles().x, 0.0f, 0.01f);
  }
}

// The unsigned angle with the quotient clamped and the zero-length case.
TEST(TwoFingerTwistTest, AngleBetweenScreenVectors) {
  EXPECT_NEAR(TwoFingerTwist::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
  EXPECT_NEAR(TwoFingerTwist::Angle(Vector2(1, 0), Vector2(-2, 0)), 180.0f, 1e-3f);
  EXPECT_NEAR(TwoFingerTwist::Angle(Vector2(3, 3), Vector2(1, 1)), 0.0f, 1e-2f);
  EXPECT_EQ(TwoFingerTwist::Angle(Vector2(0, 0), Vector2(1, 1)), 0.0f);
}

TEST_F(ARPlacementTest, ATwistTurnsTheBuildThreeTimesTheFingersSwingAndOnlyInAR) {
  Run(7);
  auto twist = [&](float degrees) {
    // Finger 1 rests at the pivot, finger 0 starts 200 px to its right and swings
    // counter-clockwise around it in steps of 2 degrees.
    Vector2 pivot(270, 480);
    Input::FeedTouchDown(1, pivot);
    Input::FeedTouchDown(0, pivot + Vector2(200, 0));
    Run(1);
    for (float a = 2; a <= degrees + 1e-3f; a += 2) {
      float r = glm::radians(a);
      Input::FeedTouchMove(0, pivot + 200.0f * Vector2(std::cos(r), std::sin(r)));
      Run(1);
    }
    Input::FeedTouchUp(0, pivot);
    Input::FeedTouchUp(1, pivot);
    Run(2);
  };
  // In the normal view two fingers belong to the orbit camera, not to the build.
  twist(20);
  EXPECT_EQ(build->rotation(), engine::math::Identity());

  manager->SwitchToARMode();
  Run(1);
  manager->moveMode = false;  // placed
  float before = build->eulerAngles().y;
  twist(20);
  float turned = std::remainder(build->eulerAngles().y - before, 360.0f);
  EXPECT_NEAR(turned, -60.0f, 0.5f);
}

TEST_F(ARPlacementTest, ARCheckerShowsTheControlsOnlyWhereARExists) {
  for (bool supported : {false, true}) {
    engine::ARSession::Reset();
    if (supported) engine::ARSession::SetSimulated(true);
    engine::LogCapture log;
    engine::Scene s;
    engine::Node* controls = s.CreateNode("Btn_AR");
    controls->SetActive(false);
    auto* checker = s.CreateNode("ARChecker")->AddComponent<ARChecker>();
    checker->arUI = controls;
    for (int i = 0; i < 5; ++i) s.Step(kFrame);
    EXPECT_EQ(controls->activeSelf(), supported);
    EXPECT_EQ(log.Count("AR is unsupported"), supported ? 0 : 1);
    EXPECT_EQ(log.Count("AR is OK"), supported ? 1 : 0);
  }
}

TEST_F(ARPlacementTest, PlacementHoldsForOneSecondInAllBeforeDragging) {
  Run(7);
  engine::Node* target = scene.CreateNode("Target");
  target->AddComponent<engine::BoxCollider>()->size = Vector3(1, 1, 1);
  auto* placement = arNode->AddComponent<PlacementController>();
  Run(1);
  ASSERT_EQ(placement->raycastManager.get(), raycast);
  Vector2 onTarget(camera->WorldToScreenPoint(Vector3(0, 0, 0)));

  // Frames of 1/64 s add up to exact seconds.
  constexpr float dt = 1.0f / 64;
  auto hold = [&](int frames) {
    Input::FeedTouchDown(0, onTarget);
    for (int i = 0; i < frames; ++i) scene.Step(dt);
  };
  auto release = [&] {
    Input::FeedTouchUp(0, onTarget);
    scene.Step(dt);
  };
  hold(38);  // 0.6 s
  release();
  hold(38);
  release();
  EXPECT_EQ(placement->targetObject.get(), target);
  EXPECT_EQ(target->position(), Vector3(0, 0, 0)) << "the timer starts again with each touch";

  // Held 1.2 s: it moves in the frame the second has gone by, to the floor under the finger.
  Input::FeedTouchDown(0, onTarget);
  int movedAt = -1;
  for (int i = 1; i <= 77 && movedAt < 0; ++i) {  // up to 1.2 s
    Input::FeedTouchMove(0, onTarget + Vector2(0, -40));
    scene.Step(dt);
    if (target->position() != Vector3(0, 0, 0)) movedAt = i;
  }
  EXPECT_EQ(movedAt, 64);
  EXPECT_NEAR(target->position().y, 0.0f, 1e-4f);
  EXPECT_EQ(placement->placementPosition, target->position());
  release();
}

TEST_F(ARPlacementTest, PlaneReporterFiresOnceInItsLife) {
  auto* reporter = arNode->AddComponent<AREventsReporter>();
  int fired = 0;
  reporter->onPlaneDetected.AddListener([&] { ++fired; });
  Run(8);
  EXPECT_EQ(fired, 1);
  engine::ARPlaneManager::PlanesChanged more;
  more.added.push_back({});
  reporter->SetEnabled(false);
  reporter->SetEnabled(true);
  reporter->OnPlaneDetected(more);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(reporter->planeDetectionRepotred);
}

}  // namespace
}  // namespace scooter
