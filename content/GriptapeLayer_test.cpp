// A griptape print on a deck, drawn by the engine: the deck's "Top" shows the "_GripTape"
// picture on its second UV set, across the deck and from tail to nose the right way round.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/device/Files.h"
#include "engine/model/ModelImporter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestContext.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

class GriptapeLayer : public RenderTest {};

TEST_F(GriptapeLayer, TheDeckTopShowsTheGradientFromTailToNose) {
  // The sunset print fades from pink at the tail to gold at the nose.
  auto png = Files::ReadAllBytes(std::string(CONTENT_BUILD_DIR) +
                                 "/models/griptape_sundog_gradient/sun-gradgt-sun.png");
  ASSERT_TRUE(png);
  auto imported =
      ModelImporter::Load(std::string(CONTENT_BUILD_DIR) + "/defaults/default_deck.glb");
  ASSERT_TRUE(imported) << imported.error;

  Scene scene;
  Node* deck = scene.Adopt(std::move(imported.root));
  auto* top = deck->FindDeep("Top")->GetComponent<MeshRenderer>();
  ASSERT_NE(top, nullptr);
  auto materials = top->materials();
  ASSERT_TRUE(materials[0]->HasProperty("_GripTape")) << "the top's material has the layer";
  materials[0]->SetTexture("_GripTape",
                           Texture::FromImage(std::vector<uint8_t>(png->begin(), png->end())));

  auto target = std::make_shared<RenderTarget>(128, 128, 24, 1);
  Node* camNode = scene.CreateNode("Camera");
  auto* cam = camNode->AddComponent<Camera>();
  cam->targetTexture = target;
  cam->fieldOfView = 30;
  cam->nearClipPlane = 0.1f;
  camNode->SetPosition({0, 1.4f, 0});
  camNode->LookAt({0, 0, 0}, {0, 0, 1});  // straight down, the nose up the picture
  scene.CreateNode("Light")->AddComponent<Light>()->intensity = 1.5f;
  renderer().RenderCamera(*cam);
  PixelBuffer px = target->ReadPixels();

  auto sample = [&](float z) {
    Vector3 s = cam->WorldToScreenPoint({0.03f, 0.08f, z});
    return px.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  const uint8_t* nose = sample(0.2f);
  const uint8_t* tail = sample(-0.2f);
  // Gold has much more green than pink; pink more blue than gold.
  EXPECT_GT(nose[1], tail[1] + 30) << "green at the nose";
  EXPECT_GT(tail[2], nose[2] + 20) << "blue at the tail";
  EXPECT_GT(nose[0], 120);
  EXPECT_GT(tail[0], 120);
}

}  // namespace
