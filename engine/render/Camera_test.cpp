/*
 * Checks the camera's conversions, pixel sizes and choice of main camera against values worked out
 * by hand. Each test gets a fresh scene holding one tilted and turned camera on a 1080 by 1920
 * screen, and then changes the rectangle, pose, target or enabled state it is about. Camera::main
 * searches a list shared by the whole process, so the last test also relies on no camera from an
 * earlier scene still being listed.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTarget.h"

namespace engine {
namespace {

float DistanceToRay(const Ray& r, const Vector3& p) {
  Vector3 d = p - r.origin;
  // Removes the part of d along the ray and measures the rest, which is correct only for a
  // unit-length direction.
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct CameraTest : ::testing::Test {
  void SetUp() override {
    Input::SetScreenSize(1080, 1920);
    node = scene.CreateNode("Camera");
    node->SetPosition({1, 2, -6});
    node->SetEulerAngles({12, 25, 0});
    cam = node->AddComponent<Camera>();
    cam->fieldOfView = 40.0f;
  }
  Scene scene;
  Node* node = nullptr;
  Camera* cam = nullptr;
};

TEST_F(CameraTest, WorldToScreenAndBackThroughARay) {
  // An off-centre rectangle makes the test fail if a conversion forgets the viewport's offset or
  // size.
  cam->rect = Rect(0.25f, 0.1f, 0.5f, 0.8f);
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(0.7f, 1.3f, 2.0f), Vector3(-0.4f, 2.5f, -1.0f)}) {
    Vector3 s = cam->WorldToScreenPoint(p);
    EXPECT_GT(s.z, 0.0f) << "in front of the camera";
    Ray ray = cam->ScreenPointToRay(s);
    EXPECT_LT(DistanceToRay(ray, p), 1e-4f);
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);
    EXPECT_NEAR(glm::length(cam->ScreenToWorldPoint(s) - p), 0.0f, 1e-4f);
    Vector3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(glm::length(cam->ViewportToWorldPoint(v) - p), 0.0f, 1e-4f);
    // The rectangle in pixels: 0.25 * 1080 = 270 and 0.5 * 1080 = 540 across, 0.1 * 1920 = 192 and
    // 0.8 * 1920 = 1536 up.
    EXPECT_NEAR(s.x, 270 + v.x * 540, 1e-2f);
    EXPECT_NEAR(s.y, 192 + v.y * 1536, 1e-2f);
  }
}

TEST_F(CameraTest, ScreenAxesFollowTheCamera) {
  node->SetPosition({0, 0, 0});
  // With no rotation and no offset, camera axes and world axes coincide, so expected values can be
  // read off directly.
  node->SetRotation(math::Identity());
  Vector3 centre = cam->WorldToViewportPoint({0, 0, 5});
  EXPECT_NEAR(centre.x, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-5f);
  EXPECT_NEAR(centre.z, 5.0f, 1e-5f);
  EXPECT_GT(cam->WorldToViewportPoint({1, 0, 5}).x, 0.5f) << "+X is to the right";
  EXPECT_GT(cam->WorldToViewportPoint({0, 1, 5}).y, 0.5f) << "+Y is up, origin bottom-left";
  // The top edge of the view at distance d is d * tan(fov / 2) above the axis.
  Vector3 top = cam->ViewportToWorldPoint({0.5f, 1.0f, 10.0f});
  EXPECT_NEAR(top.y, 10.0f * std::tan(20.0f * kDeg2Rad), 1e-4f);
  Ray r = cam->ViewportPointToRay({0.5f, 0.5f, 0});
  EXPECT_NEAR(glm::length(r.direction - Vector3(0, 0, 1)), 0.0f, 1e-5f);
  EXPECT_NEAR(r.origin.z, cam->nearClipPlane, 1e-5f);
}

TEST_F(CameraTest, PixelSizeAspectAndTarget) {
  cam->rect = Rect(0, 0, 0.5f, 0.25f);
  EXPECT_EQ(cam->pixelWidth(), 540);
  EXPECT_EQ(cam->pixelHeight(), 480);
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 480.0f);
  cam->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
  cam->ResetAspect();
  EXPECT_FLOAT_EQ(cam->aspect(), 540.0f / 480.0f);
  // The target's 600 by 750 now replaces the screen size, giving 600 / 750 = 0.8.
  cam->targetTexture = std::make_shared<RenderTarget>(600, 750);
  cam->rect = Rect(0, 0, 1, 1);
  EXPECT_EQ(cam->pixelWidth(), 600);
  EXPECT_EQ(cam->pixelHeight(), 750);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.8f);
}

TEST_F(CameraTest, MainIsTheLowestDepthScreenCamera) {
  EXPECT_EQ(Camera::main(), cam);
  Node* other = scene.CreateNode("Other");
  auto* front = other->AddComponent<Camera>();
  front->depth = -1;
  auto* offscreen = scene.CreateNode("Offscreen")->AddComponent<Camera>();
  // The lowest depth of all, yet it must lose because it draws into a texture.
  offscreen->depth = -5;
  offscreen->targetTexture = std::make_shared<RenderTarget>(8, 8);
  EXPECT_EQ(Camera::main(), front);
  // Deactivating the node has to take its camera off the list, just as disabling the component
  // does below.
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), cam);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
