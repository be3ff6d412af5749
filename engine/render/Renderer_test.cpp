/*
 * Draws small scenes with a real GL context and compares single pixels of the picture read back
 * with colours worked out beforehand. The fixture's Scene starts with one camera aimed at the
 * origin; a test places meshes with Add, changes the camera or a material, then calls Shoot to
 * render and read the target, and picks pixels with At. A test may call Shoot several times, so a
 * changed mask, target or texture must show in the next picture. One test drops the camera's
 * target and goes through the scene's render hook, where Shoot would have no target to read. gtest
 * builds a new fixture for each test, so nothing placed in one scene reaches the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/RenderTestContext.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// A camera at (0, 0, -5) looking along +Z into a 64x64 target, and helpers to place things.
class RendererTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    camNode = scene.CreateNode("Camera");
    camNode->SetPosition({0, 0, -5});
    cam = camNode->AddComponent<Camera>();
    cam->backgroundColor = Color(0.2f, 0.4f, 0.6f, 1.0f);
    cam->targetTexture = std::make_shared<RenderTarget>(64, 64);
  }

  // The scene keeps the node; the returned pointer is for turning it or changing its layer before
  // the next Shoot. The renderer starts with a single material, which is enough for a mesh with
  // one sub-mesh.
  Node* Add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos = Vector3(0),
            const char* name = "Thing") {
    Node* n = scene.CreateNode(name);
    n->SetPosition(pos);
    n->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    n->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return n;
  }
  // Lights do not change these shaders' output, so a test can expect the given colour itself in
  // the picture.
  static std::shared_ptr<Material> Unlit(Color c, const char* shader = "Unlit") {
    auto m = Material::Create(shader);
    m->SetColor(c);
    return m;
  }
  // Uses EXPECT because gtest's ASSERT macros work only in functions returning void; a failed
  // render is therefore recorded and the read still happens. The camera must have a target.
  PixelBuffer Shoot() {
    EXPECT_TRUE(cam->Render());
    return cam->targetTexture->ReadPixels();
  }
  // Row 0 is the bottom of the picture. The four bytes are copied out, so the result does not
  // depend on the buffer staying alive.
  static Color32 At(const PixelBuffer& p, int x, int y) {
    const uint8_t* q = p.At(x, y);
    return {q[0], q[1], q[2], q[3]};
  }
  // The tolerance is inclusive and applies to each channel separately. The int casts in the
  // messages make the values print as numbers rather than as characters.
  static void ExpectNear(Color32 got, Color32 want, int tol = 1) {
    EXPECT_LE(std::abs(got.r - want.r), tol) << "r " << int(got.r) << " vs " << int(want.r);
    EXPECT_LE(std::abs(got.g - want.g), tol) << "g " << int(got.g) << " vs " << int(want.g);
    EXPECT_LE(std::abs(got.b - want.b), tol) << "b " << int(got.b) << " vs " << int(want.b);
    EXPECT_LE(std::abs(got.a - want.a), tol) << "a " << int(got.a) << " vs " << int(want.a);
  }

  // Owns the camera node and the things added later; the two raw pointers below point into it.
  Scene scene;
  Node* camNode = nullptr;
  Camera* cam = nullptr;
};

TEST_F(RendererTest, ModelColourWhereItIsAndClearColourElsewhere) {
  Add(Primitives::Cube(1.0f), Unlit(Color(1.0f, 0.5f, 0.0f)));
  PixelBuffer px = Shoot();
  // Half green is 0.5 * 255 = 127.5, which may be stored as 127 or 128, so the tolerance of 1
  // covers both roundings.
  ExpectNear(At(px, 32, 32), {255, 128, 0, 255});
  // The background (0.2, 0.4, 0.6) times 255 gives 51, 102, 153; this corner and the opposite one
  // lie outside the cube.
  ExpectNear(At(px, 2, 2), {51, 102, 153, 255});
  ExpectNear(At(px, 61, 61), {51, 102, 153, 255});
}

TEST_F(RendererTest, LitModelIsShadedByTheLight) {
  // Light travelling along +X: the sphere's -X side faces it.
  Node* ln = scene.CreateNode("Light");
  // Turns the light's forward axis from +Z to +X.
  ln->SetRotation(math::LookRotation({1, 0, 0}));
  ln->AddComponent<Light>()->intensity = 1.5f;
  auto red = Material::Create("Standard");
  red->SetColor(Color(0.8f, 0.1f, 0.1f));
  Add(Primitives::Sphere(1.5f, 48, 32), red);
  PixelBuffer px = Shoot();
  // Columns 24 and 40 lie 8 pixels either side of the centre, both on the sphere: one on the side
  // facing the light, one on the side turned away.
  Color32 lit = At(px, 24, 32), dark = At(px, 40, 32), centre = At(px, 32, 32);

  for (Color32 c : {lit, dark, centre}) {
    EXPECT_GT(c.r, 2 * c.g) << "red stays red";
    EXPECT_GT(c.r, 2 * c.b);
  }
  EXPECT_GT(lit.r, dark.r + 25) << "the side facing the light is brighter than the fill side";
  EXPECT_GT(dark.r, 15) << "ambient keeps the far side from going black";
  ExpectNear(At(px, 1, 1), {51, 102, 153, 255});
}

TEST_F(RendererTest, TransparentTargetIsClearOutsideTheModel) {
  cam->backgroundColor = Color::Clear();
  Add(Primitives::Cube(1.0f), Material::Create("Standard"));
  PixelBuffer px = Shoot();
  // The clear colour's zero alpha must reach the target unchanged, while the opaque model still
  // writes 255; that keeps the picture usable as a cut-out.
  EXPECT_EQ(At(px, 3, 3).a, 0);
  EXPECT_EQ(At(px, 60, 5).a, 0);
  EXPECT_EQ(At(px, 32, 32).a, 255);
  // The scene has no Light component, yet the model must not come out black.
  EXPECT_GT(At(px, 32, 32).r, 60);
}

// The left cube keeps the layer a new node starts with, which the second half of the test expects
// to be kDefault. Each mask must show one cube and leave plain background where the other stands.
TEST_F(RendererTest, CullingMaskDrawsOnlyItsLayers) {
  Node* left = Add(Primitives::Cube(1.0f), Unlit(Color::Red()), {-1.2f, 0, 0});
  Node* right = Add(Primitives::Cube(1.0f), Unlit(Color::Green()), {1.2f, 0, 0});
  right->SetLayer(Layers::kRanderLayer);
  // The camera's right is +X; screen x grows to the right.
  Vector3 l = cam->WorldToScreenPoint(left->position()),
          r = cam->WorldToScreenPoint(right->position());
  // Taking the pixel positions from the camera keeps the test independent of its field of view.
  // Both cubes are at height 0, so one y serves for both.
  int lx = static_cast<int>(l.x), rx = static_cast<int>(r.x), y = static_cast<int>(l.y);
  ASSERT_LT(lx, rx);

  cam->cullingMask = Layers::Mask(Layers::kRanderLayer);
  PixelBuffer only8 = Shoot();
  ExpectNear(At(only8, rx, y), {0, 255, 0, 255});
  ExpectNear(At(only8, lx, y), {51, 102, 153, 255});

  cam->cullingMask = Layers::Mask(Layers::kDefault);
  PixelBuffer only0 = Shoot();
  ExpectNear(At(only0, lx, y), {255, 0, 0, 255});
  ExpectNear(At(only0, rx, y), {51, 102, 153, 255});
}

// Counts pixels that are neither the background nor the model: edge pixels that only
// multisampling blends.
int BlendedPixels(const PixelBuffer& px) {
  int n = 0;
  for (int y = 0; y < px.height; ++y)
    for (int x = 0; x < px.width; ++x) {
      const uint8_t* p = px.At(x, y);
      // The match is exact and ignores alpha, so the count means something only for a pure white
      // model on a pure black background.
      bool bg = p[0] == 0 && p[1] == 0 && p[2] == 0;
      bool fg = p[0] == 255 && p[1] == 255 && p[2] == 255;
      if (!bg && !fg) ++n;
    }
  return n;
}

TEST_F(RendererTest, MultisampledTargetIsResolved) {
  cam->backgroundColor = Color::Black();
  Node* box = Add(Primitives::Cube(1.5f), Unlit(Color::White()));
  box->SetEulerAngles({0, 0, 30});  // slanted edges

  PixelBuffer plain = Shoot();
  // With one sample a pixel is either inside or outside the cube, so nothing is grey. This
  // baseline shows that the greys counted below come from multisampling.
  EXPECT_EQ(BlendedPixels(plain), 0);

  cam->targetTexture = std::make_shared<RenderTarget>(64, 64, 24, 4);
  PixelBuffer msaa = Shoot();
  // Checks the sample count really in use, since a driver may not give the number asked for.
  EXPECT_EQ(cam->targetTexture->actualSamples(), 4);
  EXPECT_GT(BlendedPixels(msaa), 20) << "edges are smoothed";
  ExpectNear(At(msaa, 32, 32), {255, 255, 255, 255});
  ExpectNear(At(msaa, 2, 2), {0, 0, 0, 255});
  // The resolved picture is what the colour texture holds, too.
  EXPECT_EQ(cam->targetTexture->colorTexture()->GetPixel(32, 32), (Color32{255, 255, 255, 255}));
}

TEST_F(RendererTest, PostEffectDrawsTheDepth) {
  cam->farClipPlane = 20.0f;
  // The cube is 1 wide, so its front face is at z = -0.5, which is 4.5 from the camera at z = -5.
  // With the far plane at 20 the expected grey is 255 * 4.5 / 20, about 57.
  Add(Primitives::Cube(1.0f), Unlit(Color::Red()));  // front face 4.5 in front of the camera
  cam->postEffect = Material::Create("Custom/RenderDepth");
  // These replace the shader's defaults of 0.5, 0.5 and 1, so that the grey is simply the distance
  // as a share of the far plane.
  cam->postEffect->SetFloat("_DepthLevel", 1.0f);
  cam->postEffect->SetFloat("_DepthFrom", 0.0f);
  cam->postEffect->SetFloat("_DepthScale", 1.0f);
  PixelBuffer px = Shoot();
  Color32 model = At(px, 32, 32), far = At(px, 2, 2);
  EXPECT_EQ(model.r, model.g) << "grey, not the model's red";
  EXPECT_EQ(model.g, model.b);
  // Linear depth: 4.5 of 20 in front; the empty background is at the far plane.
  EXPECT_NEAR(model.r, 255 * 4.5 / 20.0, 3);
  ExpectNear(far, {255, 255, 255, 255});
}

TEST_F(RendererTest, PostEffectOnlyCoversTheViewport) {
  // The right half: columns 32 to 63 of the 64.
  cam->rect = Rect(0.5f, 0, 0.5f, 1);
  Add(Primitives::Cube(1.0f), Unlit(Color::Red()));
  cam->postEffect = Material::Create("Custom/RenderDepth");
  cam->targetTexture->ReadPixels();
  // Paint the target green first so the left half's untouched pixels show.
  Node* other = scene.CreateNode("Other");
  auto* c2 = other->AddComponent<Camera>();
  c2->backgroundColor = Color::Green();
  c2->targetTexture = cam->targetTexture;
  // An empty mask draws no objects, so this camera does nothing but clear the shared target to
  // green.
  c2->cullingMask = 0;
  ASSERT_TRUE(c2->Render());
  PixelBuffer px = Shoot();
  // Column 10 is in the left half. It stays green only if neither the clear nor the fullscreen
  // effect goes beyond the camera's rect.
  ExpectNear(At(px, 10, 32), {0, 255, 0, 255});
  // In the right half but off the cube. Equal red and green rule out leftover green paint and show
  // that the effect ran here.
  Color32 r = At(px, 50, 5);
  EXPECT_EQ(r.r, r.g);
  EXPECT_GT(r.r, 200);
}

TEST_F(RendererTest, TransparentObjectsDrawAfterOpaqueOnesFarthestFirst) {
  cam->backgroundColor = Color::White();
  // Listed nearest first, so only sorting can get them right.
  Add(Primitives::Box({3, 3, 0.1f}), Unlit(Color(1, 0, 0, 0.5f), "Unlit/Transparent"), {0, 0, -1});
  Add(Primitives::Box({3, 3, 0.1f}), Unlit(Color(0, 0, 1, 0.5f), "Unlit/Transparent"), {0, 0, 0});
  // An opaque box listed last hides the right half of both.
  Add(Primitives::Box({1.5f, 3, 0.1f}), Unlit(Color::Green()), {0.9f, 0, -2});
  PixelBuffer px = Shoot();
  // The opaque box spans x from 0.15 to 1.65, so column 26 sees just the two see-through ones. The
  // expected value comes from blending in linear light: half of white is 0.5, stored as 188; red
  // over that gives 0.75 in red (about 224), 0.25 in green (137) and 0.5 in blue (188).
  Color32 mixed = At(px, 26, 32);

  // Blue over white, then red over that: (224, 137, 188); the other order gives (188, 137, 224).
  ExpectNear(mixed, {224, 137, 188, 255}, 3);
  // The green box is nearest, and the see-through boxes are drawn after it, so the depth test has
  // to reject them here.
  ExpectNear(At(px, 44, 32), {0, 255, 0, 255});
}

TEST_F(RendererTest, CamerasDrawInDepthOrderIntoTheScreen) {
  // The frame hook path: cameras without a target draw into the screen picture.
  cam->targetTexture.reset();
  // This camera was created first but has the higher depth. If creation order decided, the
  // background camera's clear would wipe its cube away.
  cam->depth = 1;
  cam->clearFlags = CameraClearFlags::Depth;
  cam->rect = Rect(0, 0, 0.5f, 1);
  Node* bg = scene.CreateNode("Background");
  bg->SetPosition({0, 0, -5});
  auto* back = bg->AddComponent<Camera>();
  back->backgroundColor = Color::Blue();
  back->depth = 0;
  Add(Primitives::Cube(0.6f), Unlit(Color::Red()));
  scene.SetRenderHook([&] { renderer().RenderFrame(scene); });
  // Step must run the hook before it returns, because the screen is read straight afterwards.
  scene.Step(1.0f / 60);
  RenderTarget& screen = renderer().screen();
  ASSERT_EQ(screen.width(), 64);
  ASSERT_EQ(screen.height(), 96);
  PixelBuffer px = screen.ReadPixels();

  // The cube is in the middle of the left half for the front camera, and the middle of the
  // whole screen for the background camera.
  Vector3 s = cam->WorldToScreenPoint(Vector3(0));
  // The left half is 32 pixels wide, so the world origin falls on its middle, column 16.
  EXPECT_NEAR(s.x, 16, 0.5);
  ExpectNear(At(px, 16, 48), {255, 0, 0, 255});
  // Column 32 is the first one outside the front camera's half, so this red comes from the
  // background camera's own view of the cube.
  ExpectNear(At(px, 32, 48), {255, 0, 0, 255});
  // Inside the front camera's half but off the cube: the blue survives because that camera clears
  // depth and not colour.
  ExpectNear(At(px, 4, 4), {0, 0, 255, 255}, 2);
  ExpectNear(At(px, 60, 4), {0, 0, 255, 255}, 2);
}

TEST_F(RendererTest, TexturesUploadAndReadBack) {
  auto tex = std::make_shared<Texture>(2, 2, TextureFormat::RGBA8, false);
  // Point filtering keeps the four texels pure; blending between them would spoil the exact
  // colours expected below.
  tex->filterMode = FilterMode::Point;
  tex->SetPixels32({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
  tex->Apply();
  auto m = Unlit(Color::White());
  m->SetMainTexture(tex);
  Node* quad = Add(Primitives::Quad(2.5f), m);
  quad->SetEulerAngles({-90, 0, 0});  // face the camera, UV v up the screen
  PixelBuffer px = Shoot();
  ExpectNear(At(px, 26, 26), {255, 0, 0, 255});  // texel (0, 0): bottom-left
  ExpectNear(At(px, 38, 26), {0, 255, 0, 255});
  ExpectNear(At(px, 26, 38), {0, 0, 255, 255});
  ExpectNear(At(px, 38, 38), {255, 255, 0, 255});
  // A CPU texture filled from the target.
  RenderTarget::SetActive(cam->targetTexture.get());
  Texture copy(64, 64, TextureFormat::RGB8, false);
  // Reads from the active target, which is why the camera's target is made active first and
  // released again afterwards.
  EXPECT_TRUE(copy.ReadPixels({0, 0, 64, 64}, 0, 0));
  RenderTarget::SetActive(nullptr);
  // The same coordinates as in the direct read above, so both ways of reading must agree on which
  // row is the bottom.
  EXPECT_EQ(copy.GetPixel(38, 26), (Color32{0, 255, 0, 255}));
  EXPECT_EQ(copy.GetPixel(1, 1), (Color32{51, 102, 153, 255}));
}

TEST_F(RendererTest, GriptapeLayerShowsOnTheDeckShader) {
  Node* ln = scene.CreateNode("Light");
  ln->SetRotation(math::LookRotation({0.5f, -0.5f, 1}));  // not mirrored into the camera
  ln->AddComponent<Light>();
  auto deck = Material::Create("Custom/Deck");
  deck->SetColor(Color(0.9f, 0.9f, 0.9f));
  Add(Primitives::Cube(1.5f), deck);
  // No tape is set yet, so the property's default texture "clear" applies and the light grey deck
  // shows through.
  PixelBuffer plain = Shoot();
  auto tape = std::make_shared<Texture>(1, 1);
  tape->SetPixel(0, 0, {0, 0, 200, 255});
  tape->Apply();
  // The same material is drawn again, so the new texture must take effect without a new material.
  // Its opaque dark blue hides the grey: red drops below 40.
  deck->SetTexture("_GripTape", tape);
  PixelBuffer taped = Shoot();
  Color32 a = At(plain, 32, 32), b = At(taped, 32, 32);

  EXPECT_GT(a.r, 150);
  EXPECT_LT(b.r, 40);
  EXPECT_GT(b.b, b.r + 60);
}

TEST_F(RendererTest, MeshWithoutEnoughMaterialsDrawsTheSubMeshesThatHaveOne) {
  auto mesh = std::make_shared<Mesh>();
  auto cube = Primitives::Cube(1.0f);
  mesh->SetVertices(cube->vertices());
  mesh->SetNormals(cube->normals());
  // The first six indices are two triangles, the one face of the cube that the camera sees.
  std::vector<uint32_t> front(cube->indices().begin(), cube->indices().begin() + 6);
  mesh->AddSubMesh(front);
  mesh->AddSubMesh(front);
  Node* n = Add(mesh, Unlit(Color::Red()));
  // There are two sub-meshes and one material: the first is drawn with it and the second is
  // skipped.
  PixelBuffer one = Shoot();
  ExpectNear(At(one, 32, 32), {255, 0, 0, 255});
  n->GetComponent<MeshRenderer>()->sharedMaterials.push_back(Unlit(Color::Green()));
  PixelBuffer two = Shoot();
  // Both sub-meshes lie at exactly the same depth, so green shows only if the depth test lets
  // equal depth through and the sub-mesh order is kept.
  ExpectNear(At(two, 32, 32), {0, 255, 0, 255});  // second sub-mesh drawn after the first
}

TEST_F(RendererTest, MipmapsAverageAMinifiedTexture) {
  // A checkerboard of single texels seen from far away: without mipmaps every pixel picks one
  // texel (black or white), with them it is the average grey.
  cam->backgroundColor = Color::Black();
  // Neighbouring texels alternate, so any sizeable area averages to half white. The filter goes
  // with the choice of mipmaps, as Trilinear blends between levels and Point takes one texel.
  auto checker = [](bool mips) {
    auto t = std::make_shared<Texture>(64, 64, TextureFormat::RGBA8, mips);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        t->SetPixel(x, y, (x + y) % 2 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255});
    t->filterMode = mips ? FilterMode::Trilinear : FilterMode::Point;
    t->Apply();
    return t;
  };
  auto m = Unlit(Color::White());
  Node* quad = Add(Primitives::Quad(0.5f), m);
  quad->SetEulerAngles({-90, 0, 0});
  for (bool mips : {false, true}) {
    m->SetMainTexture(checker(mips));
    PixelBuffer px = Shoot();
    int mid = 0;
    // A block of 6 by 6 = 36 pixels inside the quad. The wide band accepts the average whether it
    // is taken on stored values (128) or in linear light (188). The black background does not
    // count, so 36 also shows that the quad fills the block.
    for (int y = 29; y < 35; ++y)
      for (int x = 29; x < 35; ++x) mid += At(px, x, y).r > 60 && At(px, x, y).r < 245;
    if (mips)
      EXPECT_EQ(mid, 36) << "all grey";
    else
      EXPECT_LT(mid, 8) << "mostly pure black or white";
  }
}

}  // namespace
}  // namespace engine
