// The generated files read back by the engine: the glTF importer (which mirrors glTF's frame
// into the scene's, right at +X) and the scene-file loader placing a model from its template.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "engine/model/ModelImporter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scenefile/SceneLoader.h"

namespace {

using engine::Node;
using engine::Vector3;

const std::string kDefaults = std::string(CONTENT_BUILD_DIR) + "/defaults/";

std::unique_ptr<Node> Import(const std::string& path) {
  auto r = engine::ModelImporter::Load(path);
  EXPECT_TRUE(r) << r.error;
  return std::move(r.root);
}

Vector3 At(const Node* model, const char* point) {
  const Node* n = model ? model->FindDeep(point) : nullptr;
  EXPECT_NE(n, nullptr) << point;
  return n ? n->position() : Vector3(0);
}

// The standard scooter placed by the builder's rules from the imported files: level on its
// wheels, its left grip on the left (-X), its front towards +Z.
TEST(TemplateFiles, TheImportedStandardPartsMeetInTheScenesFrame) {
  auto deck = Import(kDefaults + "default_deck.glb");
  auto fork = Import(kDefaults + "default_fork.glb");
  auto headset = Import(kDefaults + "default_headset.glb");
  auto bar = Import(kDefaults + "default_handlebar.glb");
  ASSERT_TRUE(deck && fork && headset && bar);
  Vector3 forkPoint = At(deck.get(), "_ForkPoint"), headsetPoint = At(deck.get(), "_HeadsetPoint");
  EXPECT_GT(forkPoint.z, 0.2f) << "the head tube is at the front, +Z";
  float a = engine::math::SignedAngle(Vector3(0, 0, 1), forkPoint - headsetPoint, Vector3(1, 0, 0));
  engine::Quaternion tilt = engine::math::FromEuler(Vector3(-(90 - a), 0, 0));
  Vector3 frontAxle = forkPoint + tilt * At(fork.get(), "_FrontWheel");
  EXPECT_NEAR(frontAxle.y, At(deck.get(), "_RearWheel").y, 1e-4f);
  EXPECT_GT(frontAxle.z, forkPoint.z) << "the fork's legs reach forward";

  Vector3 clampPoint = headsetPoint + tilt * At(headset.get(), "_ClampPoint");
  Vector3 left = clampPoint + tilt * At(bar.get(), "_LeftGripPoint");
  Vector3 right = clampPoint + tilt * At(bar.get(), "_RightGripPoint");
  EXPECT_LT(left.x, -0.25f);
  EXPECT_GT(right.x, 0.25f);
  EXPECT_GT(left.y, 0.8f);

  // The grip runs along +X from the bar's end, so the rule's turn sends it inwards.
  auto grip = Import(kDefaults + "default_grips.glb");
  ASSERT_TRUE(grip);
  auto* renderer = grip->FindDeep("Grip")->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_GT(renderer->bounds().center.x, 0.05f);
}

TEST(TemplateFiles, TemplatesWithoutPartComponentsLoadThroughTheSceneLoader) {
  for (const char* name : {"default_fork", "default_wheel", "default_headset", "default_clamp",
                           "default_handlebar", "default_grips", "shadow_deck"}) {
    SCOPED_TRACE(name);
    std::string error;
    auto node = engine::SceneLoader::LoadTemplate(kDefaults + name + ".json", &error);
    ASSERT_NE(node, nullptr) << error;
    EXPECT_EQ(node->name(), name);
    EXPECT_FALSE(node->GetComponentsInChildren<engine::MeshRenderer>(true).empty());
  }
  auto bar = engine::SceneLoader::LoadTemplate(kDefaults + "default_handlebar.json");
  ASSERT_NE(bar, nullptr);
  EXPECT_LT(At(bar.get(), "_LeftGripPoint").x, 0);
}

}  // namespace
