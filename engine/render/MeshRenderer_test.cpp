/*
 * Tests materials, renderers, instantiation and mesh geometry together, using real nodes and
 * built-in shaders rather than mocks. The material tests cover defaults, fallback and cloning. The
 * renderer tests share a fixture whose renderers list the same material, which shows when copies
 * are made. The mesh tests check winding, normals, bounds and the clean-up of indices.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(MaterialTest, PropertiesComeFromTheShader) {
  auto deck = Material::Create("Custom/Deck");
  EXPECT_TRUE(deck->HasProperty("_GripTape"));
  EXPECT_TRUE(deck->HasProperty("_Color"));
  auto standard = Material::Create("Standard");
  EXPECT_FALSE(standard->HasProperty("_GripTape"));
  // A value set for a property the shader lacks is kept but does not make it one.
  auto t = std::make_shared<Texture>(2, 2);
  standard->SetTexture("_GripTape", t);
  EXPECT_FALSE(standard->HasProperty("_GripTape"));
  EXPECT_EQ(standard->GetTexture("_GripTape"), t);
  // Defaults until set.
  EXPECT_EQ(standard->color(), Color::White());
  // The 0.5 comes from the shader, as nothing has been set yet.
  EXPECT_FLOAT_EQ(standard->GetFloat("_Roughness"), 0.5f);
  standard->SetFloat("_Roughness", 0.2f);
  EXPECT_FLOAT_EQ(standard->GetFloat("_Roughness"), 0.2f);
  EXPECT_EQ(standard->GetTexture("_MainTex"), nullptr);
  // A name known to neither the material nor the shader reads as zero.
  EXPECT_FLOAT_EQ(standard->GetFloat("_Nothing"), 0.0f);
}

TEST(MaterialTest, UnknownShaderFallsBackToStandard) {
  auto m = Material::Create("No/Such");
  ASSERT_TRUE(m->shader());
  EXPECT_EQ(m->shader()->name(), "Standard");
  // The fallback belongs to Material::Create; Shader::Find itself returns null for an unknown
  // name.
  EXPECT_EQ(Shader::Find("No/Such"), nullptr);
}

TEST(MaterialTest, CloneIsIndependent) {
  auto a = Material::Create("Unlit/Transparent");
  a->SetColor(Color::Red());
  auto b = a->Clone();
  b->SetColor(Color::Blue());
  EXPECT_EQ(a->color(), Color::Red());
  EXPECT_EQ(b->color(), Color::Blue());
  EXPECT_EQ(b->shader(), a->shader());
  // The render queue travels with the copied state, so the clone is drawn as transparent too.
  EXPECT_TRUE(b->isTransparent());
}

// Each renderer made here lists the same material twice, so tests can tell copying per slot from
// copying per material.
struct RendererFixture : ::testing::Test {
  Scene scene;
  std::shared_ptr<Material> shared = Material::Create("Standard");
  MeshRenderer* Make(const char* name) {
    Node* n = scene.CreateNode(name);
    n->AddComponent<MeshFilter>()->mesh = Primitives::Cube(2.0f);
    auto* r = n->AddComponent<MeshRenderer>();
    r->sharedMaterials = {shared, shared};
    return r;
  }
};

TEST_F(RendererFixture, MaterialsMakesInstancesOnceAndSharedMaterialsDoesNot) {
  MeshRenderer* a = Make("a");
  MeshRenderer* b = Make("b");
  EXPECT_EQ(a->sharedMaterial(), shared);
  auto& own = a->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared);
  EXPECT_NE(own[1], shared);
  EXPECT_NE(own[0], own[1]);
  // Keeps a shared_ptr to the first copy, because own refers to the renderer's live list and
  // changes with it.
  auto first = own[0];
  EXPECT_EQ(a->materials()[0], first) << "a second call keeps the same instances";
  first->SetColor(Color::Green());
  EXPECT_EQ(shared->color(), Color::White());
  EXPECT_EQ(b->sharedMaterials[0], shared) << "other renderers still share";
  // A copy of the list given back stays this renderer's own.
  auto list = a->materials();
  // This material did not come from materials(), yet SetMaterials makes it the renderer's own, so
  // the next call must return it without cloning.
  list[1] = Material::Create("Unlit");
  a->SetMaterials(list);
  EXPECT_EQ(a->materials()[1], list[1]);
  EXPECT_EQ(a->materials()[0], first);
}

TEST_F(RendererFixture, WorldBoundsFollowTheNode) {
  MeshRenderer* r = Make("box");
  r->node()->SetPosition({1, 2, 3});
  r->node()->SetLocalScale({1, 2, 1});
  r->node()->SetEulerAngles({0, 45, 0});
  // The cube has half size 1. Scaling doubles the y extent to 2, and turning 45 degrees about y
  // widens the x extent to cos 45 + sin 45 = 1.414, the square root of 2.
  Bounds b = r->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-5f);
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  EXPECT_NEAR(b.extents.y, 2, 1e-5f);
  EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);
  // The mesh's own bounds stay in local space, untouched by the node's transform.
  EXPECT_EQ(r->mesh()->bounds().size(), Vector3(2));
}

TEST_F(RendererFixture, InstantiateCopiesTheRenderSettings) {
  // Registers the render component types before Instantiate copies them and TypeRegistry is asked
  // about them below.
  RenderTypes::Register();
  auto templ = std::make_unique<Node>("model");
  templ->AddComponent<MeshFilter>()->mesh = Primitives::Cube();
  templ->AddComponent<MeshRenderer>()->sharedMaterials = {shared};
  auto* cam = templ->CreateChild("cam")->AddComponent<Camera>();
  // These values are chosen to stand out, so a field left out of the copy shows up as a mismatch.
  cam->fieldOfView = 33;
  cam->rect = Rect(0.1f, 0.2f, 0.3f, 0.4f);
  cam->backgroundColor = Color(0.1f, 0.2f, 0.3f, 0.4f);
  cam->cullingMask = 1u << 8;
  cam->clearFlags = CameraClearFlags::Depth;
  auto* light = templ->CreateChild("light")->AddComponent<Light>();
  light->intensity = 3;
  Node* copy = Instantiate(*templ, nullptr);
  ASSERT_NE(copy, nullptr);
  // Meshes and materials are shared with the template: the pointers are equal, not just the
  // contents.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, templ->GetComponent<MeshFilter>()->mesh);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterials[0], shared);
  auto* cc = copy->FindChild("cam")->GetComponent<Camera>();
  EXPECT_FLOAT_EQ(cc->fieldOfView, 33);
  EXPECT_EQ(cc->rect, cam->rect);
  EXPECT_EQ(cc->backgroundColor, cam->backgroundColor);
  EXPECT_EQ(cc->cullingMask, 1u << 8);
  EXPECT_EQ(cc->clearFlags, CameraClearFlags::Depth);
  EXPECT_FLOAT_EQ(copy->FindChild("light")->GetComponent<Light>()->intensity, 3);
  // The first name is the camera's own field, so names from a base class do not come before it.
  EXPECT_EQ(TypeRegistry::FieldNames(*cc)[0], "fieldOfView");
  EXPECT_TRUE(TypeRegistry::HasComponent("MeshRenderer"));
}

TEST(MeshTest, PrimitivesFaceOutwards) {
  for (auto mesh : {Primitives::Cube(), Primitives::Sphere(1, 12, 8), Primitives::Cylinder()}) {
    ASSERT_GT(mesh->triangleCount(), 0u) << mesh->name;
    const auto& v = mesh->vertices();
    const auto& i = mesh->indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
      Vector3 a = v[i[t]], b = v[i[t + 1]], c = v[i[t + 2]];
      Vector3 front = glm::cross(b - a, c - a);  // the front side of a clockwise triangle
      // These shapes are convex and centred on the origin, so the vector to a triangle's centre
      // also points outwards. A positive dot product therefore means that the front faces out.
      Vector3 centre = (a + b + c) / 3.0f;
      // A triangle with almost no area has no usable direction.
      if (glm::length(front) < 1e-9f) continue;
      EXPECT_GT(glm::dot(front, centre), 0.0f) << mesh->name << " triangle " << t / 3;
    }
    // Recalculated normals agree with the built ones.
    auto normals = mesh->normals();
    mesh->RecalculateNormals();
    for (size_t k = 0; k < normals.size(); ++k)
      EXPECT_GT(glm::dot(normals[k], mesh->normals()[k]), 0.0f) << mesh->name << " vertex " << k;
  }
}

TEST(MeshTest, BoundsAndInvalidIndices) {
  Mesh m;
  m.SetVertices({{-1, 0, 0}, {2, 1, 0}, {0, -3, 4}});
  EXPECT_EQ(m.bounds().min(), Vector3(-1, -3, 0));
  EXPECT_EQ(m.bounds().max(), Vector3(2, 1, 4));
  // Index 7 is past the three vertices, so its whole triangle goes (3 indices). The next sub-mesh
  // has one index left over, which makes 4 dropped.
  m.AddSubMesh({0, 1, 2, 0, 1, 7});
  m.AddSubMesh({2, 1, 0, 1});
  EXPECT_EQ(m.DropInvalidIndices(), 4u);
  ASSERT_EQ(m.subMeshCount(), 2);
  EXPECT_EQ(m.subMeshes()[0].indexCount, 3u);
  // The second range moves from 6 to 3 as the first one shrinks.
  EXPECT_EQ(m.subMeshes()[1].indexStart, 3u);
  EXPECT_EQ(m.subMeshes()[1].indexCount, 3u);
}

}  // namespace
}  // namespace engine
