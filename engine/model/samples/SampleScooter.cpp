/*
 * Assembles a scooter from boxes and cylinders and returns it as GLB bytes. Materials are made
 * first, then one mesh per distinct part, then the node tree, because each stage needs the indices
 * of the one before. Child positions are relative to their parent, so parts under the root and
 * attach points under the deck, fork or bar agree only while their numbers are changed together.
 */
#include "engine/model/samples/SampleScooter.h"

#include "engine/model/samples/GltfBuilder.h"
#include "engine/render/Primitives.h"

namespace engine {

std::vector<uint8_t> SampleScooterGlb() {
  GltfBuilder b;
  int deckMat = b.AddMaterial("Deck", Color(0.05f, 0.52f, 0.62f), 0.75f, 0.32f);
  int gripTapeMat = b.AddMaterial("Griptape", Color(0.07f, 0.07f, 0.075f), 0.0f, 0.95f);
  int rubberMat = b.AddMaterial("Rubber", Color(0.13f, 0.13f, 0.14f), 0.0f, 0.8f);
  int coreMat = b.AddMaterial("Core", Color(0.85f, 0.86f, 0.88f), 1.0f, 0.28f);
  int chromeMat = b.AddMaterial("Bar", Color(0.92f, 0.92f, 0.93f), 1.0f, 0.18f);
  int forkMat = b.AddMaterial("Fork", Color(0.12f, 0.12f, 0.13f), 0.9f, 0.35f);
  int gripMat = b.AddMaterial("Grip", Color(0.85f, 0.2f, 0.12f), 0.0f, 0.7f);

  Quaternion axleX = math::AngleAxis(90.0f, {0, 0, 1});  // cylinders lie along X
  int deckMesh = b.AddMesh(*Primitives::Box({0.13f, 0.035f, 0.52f}), {deckMat});
  int tapeMesh = b.AddMesh(*Primitives::Box({0.122f, 0.004f, 0.47f}), {gripTapeMat});
  int neckMesh = b.AddMesh(*Primitives::Box({0.06f, 0.07f, 0.09f}), {deckMat});
  int tubeMesh = b.AddMesh(*Primitives::Cylinder(0.026f, 0.12f, 32), {deckMat});
  int forkMesh = b.AddMesh(*Primitives::Box({0.05f, 0.15f, 0.028f}), {forkMat});
  // The core is narrower in radius than the tyre but 0.003 wider, so it shows 0.0015 on each side.
  int tyreMesh = b.AddMesh(*Primitives::Cylinder(0.055f, 0.024f, 48), {rubberMat});
  int coreMesh = b.AddMesh(*Primitives::Cylinder(0.036f, 0.027f, 48), {coreMat});
  int stemMesh = b.AddMesh(*Primitives::Cylinder(0.016f, 0.62f, 32), {chromeMat});
  int crossMesh = b.AddMesh(*Primitives::Cylinder(0.014f, 0.52f, 32), {chromeMat});
  int gripMesh = b.AddMesh(*Primitives::Cylinder(0.019f, 0.12f, 32), {gripMat});
  int clampMesh = b.AddMesh(*Primitives::Cylinder(0.022f, 0.05f, 32), {deckMat});

  int root = b.AddNode("Scooter");
  int deck = b.AddNode("Deck", deckMesh, {0, 0.085f, -0.02f}, {1, 0, 0, 0}, Vector3(1), root);
  // Half the deck's thickness plus half the tape's, 0.0175 + 0.002, puts the tape exactly on the
  // deck.
  b.AddNode("Griptape", tapeMesh, {0, 0.0195f, -0.01f}, {1, 0, 0, 0}, Vector3(1), deck);
  b.AddNode("Neck", neckMesh, {0, 0.03f, 0.28f}, {1, 0, 0, 0}, Vector3(1), deck);
  // With the deck's offset this point lies at height 0.13 and the next at 0.25, the lower and
  // upper ends of the Headset tube.
  b.AddNode("_ForkPoint", -1, {0, 0.045f, 0.31f}, {1, 0, 0, 0}, Vector3(1), deck);
  b.AddNode("_HeadsetPoint", -1, {0, 0.165f, 0.31f}, {1, 0, 0, 0}, Vector3(1), deck);
  // Adds up with the deck to y 0.055, z -0.30, the centre of the RearWheel node.
  b.AddNode("_RearWheel", -1, {0, -0.03f, -0.28f}, {1, 0, 0, 0}, Vector3(1), deck);

  b.AddNode("Headset", tubeMesh, {0, 0.19f, 0.29f}, {1, 0, 0, 0}, Vector3(1), root);
  int fork = b.AddNode("Fork", forkMesh, {0, 0.115f, 0.31f}, {1, 0, 0, 0}, Vector3(1), root);
  // Adds up with the fork to y 0.055, z 0.32, the centre of the FrontWheel node.
  b.AddNode("_FrontWheel", -1, {0, -0.06f, 0.01f}, {1, 0, 0, 0}, Vector3(1), fork);
  for (auto [name, z] : {std::pair{"FrontWheel", 0.32f}, std::pair{"RearWheel", -0.30f}}) {
    // The height equals the tyre radius, so both wheels touch y = 0. The core below inherits the
    // axle rotation from its wheel.
    int w = b.AddNode(name, tyreMesh, {0, 0.055f, z}, axleX, Vector3(1), root);
    b.AddNode(std::string(name) + "Core", coreMesh, Vector3(0), {1, 0, 0, 0}, Vector3(1), w);
  }
  b.AddNode("Clamp", clampMesh, {0, 0.275f, 0.29f}, {1, 0, 0, 0}, Vector3(1), root);
  int bar = b.AddNode("Handlebar", stemMesh, {0, 0.56f, 0.29f}, {1, 0, 0, 0}, Vector3(1), root);
  b.AddNode("Crossbar", crossMesh, {0, 0.3f, 0}, axleX, Vector3(1), bar);
  b.AddNode("_LeftGripPoint", -1, {-0.2f, 0.3f, 0}, {1, 0, 0, 0}, Vector3(1), bar);
  b.AddNode("_RightGripPoint", -1, {0.2f, 0.3f, 0}, {1, 0, 0, 0}, Vector3(1), bar);
  b.AddNode("_MidGripPoint", -1, {0, 0.3f, 0}, {1, 0, 0, 0}, Vector3(1), bar);
  // The grips hang on the root, so they repeat the bar's sum 0.56 + 0.3 = 0.86. Reaching from 0.14
  // to 0.26, each ends flush with the 0.52 long crossbar.
  b.AddNode("LeftGrip", gripMesh, {-0.2f, 0.86f, 0.29f}, axleX, Vector3(1), root);
  b.AddNode("RightGrip", gripMesh, {0.2f, 0.86f, 0.29f}, axleX, Vector3(1), root);
  return b.GlbBytes();
}

}  // namespace engine
