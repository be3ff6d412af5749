/*
 * Part methods such as Deck and Fork build a node tree, pass it to Keep and return a plain
 * pointer, so the templates live as long as the PartFixtures object. The numeric fields are read
 * while a part is being built: set them first, then call the method, because parts already made
 * keep their old values. SetDefaults uses these methods to give a LoadManager its default
 * templates.
 */
#pragma once

// Small part templates for the assembly tests, built in code: attach points at known poses,
// one box mesh per part with a known size, a deck material that shows a griptape.

#include <memory>
#include <string>
#include <vector>

#include "assembly/ChangeColorOption.h"
#include "assembly/ChangeGriptape.h"
#include "assembly/GriptapeContainer.h"
#include "assets/LoadManager.h"
#include "engine/core/Node.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

namespace scooter::testing {

struct PartFixtures {
  // The head tube leans back at the top by this many degrees.
  float headTubeTilt = 7.0f;
  // In the deck's frame, where +Z points to the front: the fork sits at 0.30 and the rear wheel at
  // -0.26.
  engine::Vector3 forkPoint{0, 0.05f, 0.30f};
  float headTubeLength = 0.12f;
  engine::Vector3 rearWheelPoint{0, 0.0f, -0.26f};
  engine::Vector3 frontWheelPoint{0, -0.12f, 0.02f};  // in the fork
  engine::Vector3 clampPoint{0, 0.03f, 0};            // in the headset
  // Grip points lie this far to either side of the bar's middle, at this height above its node.
  float barHalfWidth = 0.28f, barHeight = 0.6f;
  engine::Vector3 wheelSize{0.026f, 0.11f, 0.11f};

  // Holding the nodes by pointer keeps their addresses valid when the vector grows.
  std::vector<std::unique_ptr<engine::Node>> owned;

  engine::Vector3 HeadsetPoint() const {
    float t = headTubeTilt * engine::kDeg2Rad;
    // One tube length from the fork point along the tilted axis. With 7 degrees the offset is
    // about (0, 0.1191, -0.0146), which gives (0, 0.1691, 0.2854); a negative tilt leans the top
    // forward instead.
    return forkPoint + headTubeLength * engine::Vector3(0, std::cos(t), -std::sin(t));
  }

  engine::Node* Keep(std::unique_ptr<engine::Node> n) {
    owned.push_back(std::move(n));
    return owned.back().get();
  }
  static engine::Node* Point(engine::Node* parent, const std::string& name,
                             const engine::Vector3& p) {
    engine::Node* n = parent->CreateChild(name);
    n->SetLocalPosition(p);
    return n;
  }
  static engine::MeshRenderer* AddMesh(engine::Node* n, const engine::Vector3& size,
                                       const char* shader = "Standard") {
    n->AddComponent<engine::MeshFilter>()->mesh = engine::Primitives::Box(size);
    auto* r = n->AddComponent<engine::MeshRenderer>();
    r->sharedMaterials = {engine::Material::Create(shader)};
    return r;
  }

  engine::Node* Deck(const std::string& name = "Deck") {
    auto root = std::make_unique<engine::Node>(name);
    auto* r = AddMesh(root.get(), {0.12f, 0.03f, 0.5f}, "Custom/Deck");
    auto* g = root->AddComponent<ChangeGriptape>();
    g->meshRenderer = r;
    Point(root.get(), "_ForkPoint", forkPoint);
    // Computed once, here; changing headTubeTilt later does not move the point on this deck.
    Point(root.get(), "_HeadsetPoint", HeadsetPoint());
    Point(root.get(), "_RearWheel", rearWheelPoint);
    return Keep(std::move(root));
  }
  engine::Node* Fork(const std::string& name = "Fork") {
    auto root = std::make_unique<engine::Node>(name);
    AddMesh(root.get(), {0.05f, 0.14f, 0.03f});
    Point(root.get(), "_FrontWheel", frontWheelPoint);
    return Keep(std::move(root));
  }
  // With children: "Front" and "Rear" wheels of their own sizes under an empty root.
  engine::Node* Wheel(const std::string& name = "Wheel", bool children = false) {
    auto root = std::make_unique<engine::Node>(name);
    if (children) {
      AddMesh(root->CreateChild("Front"), wheelSize);
      AddMesh(root->CreateChild("Rear"), wheelSize);
      AddMesh(root->CreateChild("Spare"), wheelSize);
    } else {
      AddMesh(root.get(), wheelSize);
    }
    return Keep(std::move(root));
  }
  engine::Node* Headset(const std::string& name = "Headset") {
    auto root = std::make_unique<engine::Node>(name);
    AddMesh(root.get(), {0.05f, 0.03f, 0.05f});
    Point(root.get(), "_ClampPoint", clampPoint);
    return Keep(std::move(root));
  }
  engine::Node* Plain(const std::string& name,
                      const engine::Vector3& size = {0.04f, 0.04f, 0.04f}) {
    auto root = std::make_unique<engine::Node>(name);
    AddMesh(root.get(), size);
    return Keep(std::move(root));
  }
  engine::Node* Handlebar(const std::string& name = "Handlebar") {
    auto root = std::make_unique<engine::Node>(name);
    AddMesh(root.get(), {0.03f, barHeight, 0.03f});
    Point(root.get(), "_LeftGripPoint", {-barHalfWidth, barHeight, 0});
    Point(root.get(), "_RightGripPoint", {barHalfWidth, barHeight, 0});
    // The three points share one height, so the direction from either grip point to this one runs
    // exactly along the bar's X axis, which is what the grip tests rely on.
    Point(root.get(), "_MidGripPoint", {0, barHeight, 0});
    return Keep(std::move(root));
  }
  // A template rotation the grip rule must discard.
  engine::Node* Grips(const std::string& name = "Grip") {
    // The box is longest along X, the axis that the grip rule aims at the middle of the bar.
    engine::Node* n = Plain(name, {0.15f, 0.03f, 0.03f});
    n->SetLocalEulerAngles({30, 40, 50});
    return n;
  }
  engine::Node* Griptape(const std::string& name, std::shared_ptr<engine::Texture> texture) {
    auto root = std::make_unique<engine::Node>(name);
    // A griptape has no mesh or attach point, as it is only a carrier for the texture.
    root->AddComponent<GriptapeContainer>()->griptapeTexture = std::move(texture);
    return Keep(std::move(root));
  }

  void SetDefaults(LoadManager& lm) {
    // The nodes stay owned by this object, so it has to exist for as long as the loader's defaults
    // are used.
    lm.defaultDeck = Deck("DefaultDeck");
    lm.defaultFork = Fork("DefaultFork");
    lm.defaultWheel = Wheel("DefaultWheel");
    lm.defaultHeadset = Headset("DefaultHeadset");
    lm.defaultClamp = Plain("DefaultClamp");
    lm.defaultHandlebar = Handlebar("DefaultHandlebar");
    lm.defaultGrips = Grips("DefaultGrip");
  }
};

}  // namespace scooter::testing
