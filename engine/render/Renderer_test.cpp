#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestContext.h"

namespace engine {
namespace {

class RendererTest : public RenderTest {};

TEST_F(RendererTest, Smoke) {
  Scene scene;
  Node* camNode = scene.CreateNode("Camera");
  camNode->SetPosition({0, 0, -5});
  auto* cam = camNode->AddComponent<Camera>();
  cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
  cam->targetTexture = std::make_shared<RenderTarget>(64, 64);
  Node* box = scene.CreateNode("Box");
  box->AddComponent<MeshFilter>()->mesh = Primitives::Cube(1.0f);
  auto* mr = box->AddComponent<MeshRenderer>();
  auto mat = Material::Create("Unlit");
  mat->SetColor(Color(1, 0, 0, 1));
  mr->SetSharedMaterial(mat);
  ASSERT_TRUE(cam->Render());
  PixelBuffer px = cam->targetTexture->ReadPixels();
  const uint8_t* c = px.At(32, 32);
  const uint8_t* e = px.At(1, 1);
  printf("centre %d %d %d %d  edge %d %d %d %d\n", c[0], c[1], c[2], c[3], e[0], e[1], e[2], e[3]);
}

}  // namespace
}  // namespace engine
