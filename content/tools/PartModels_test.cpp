// The generated part models against the trade's measures and against each other: placed by
// the builder's rules (parts on their attach points, fork and headset tilted along the head
// tube, grips facing the middle of the bar) they must meet, stand level and match the
// catalogue's numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "content/tools/ModelSet.h"
#include "content/tools/PartCatalogue.h"
#include "content/tools/ScooterGeometry.h"
#include "content/tools/TemplateFile.h"
#include "engine/device/Files.h"
#include "engine/json/JsonNode.h"

namespace scooter::content {
namespace {

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

// The models under test: the defaults are made when a Shop is constructed, while TheShop fills in
// the catalogue and the product models.
struct Shop {
  PartCatalogue catalogue;
  ModelSet defaults = ModelSet::Defaults();
  ModelSet products;
};

// Built once, on the first call, and never deleted, so the references and pointers the helpers
// hand out stay valid for the whole run. A failed expectation in here counts against whichever
// test called first.
const Shop& TheShop() {
  static Shop* shop = [] {
    auto* s = new Shop;
    auto text = engine::Files::ReadAllBytes(std::string(CONTENT_DIR) + "/json/products_new.json");
    EXPECT_TRUE(text);
    std::vector<std::string> errors;
    auto c = PartCatalogue::Read(text.value_or(""), &errors);
    EXPECT_TRUE(c);
    // The message is evaluated only when the check fails, so errors[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(errors.empty()) << errors[0];
    if (c) s->catalogue = *c;
    // Uses the same error list as Read, so an error from reading would show up again in the check
    // below.
    s->products = ModelSet::FromCatalogue(s->catalogue, &errors);
    EXPECT_TRUE(errors.empty()) << errors[0];
    return s;
  }();
  return *shop;
}

// An unknown name records a failure and gives an empty template, so the caller still gets a valid
// reference.
const ModelTemplate& Default(const std::string& name) {
  for (const auto& e : TheShop().defaults.entries) {
    if (e.name == name) return e.model;
  }
  ADD_FAILURE() << name;
  static ModelTemplate none;
  return none;
}

// Pairs each product model of a kind with the catalogue part it was made from, matched by product
// id, so that tests can compare geometry with fields. The pointers lead into the shared Shop.
std::vector<std::pair<const PartCatalogue::Part*, const ModelTemplate*>> Products(
    const std::string& kind) {
  std::vector<std::pair<const PartCatalogue::Part*, const ModelTemplate*>> out;
  for (const auto& e : TheShop().products.entries) {
    if (e.kind != kind) continue;
    for (const auto& p : TheShop().catalogue.parts) {
      if (p.id == e.productId) out.push_back({&p, &e.model});
    }
  }
  return out;
}

// A missing node fails the test and yields the origin, so the calculation can go on.
Vector3 Point(const ModelTemplate& m, const std::string& name) {
  int n = m.scene.FindNode(name);
  EXPECT_GE(n, 0) << name;
  return n < 0 ? Vector3(0) : m.scene.WorldPosition(n);
}

// A part placed on an attach point with the builder's rule: position at the point, rotation
// zeroed, then for fork and headset the steering tilt from the deck's head tube.
struct Placed {
  Vector3 position{0};
  Quaternion rotation{1, 0, 0, 0};
  // Rotates about the part's own origin first and then moves it, which takes a point from the
  // part's space into the scooter's.
  Vector3 Apply(const Vector3& local) const { return position + rotation * local; }
};

// `v` runs down the head tube. For a head tube angle of 83 degrees it lies 83 degrees from +Z, so
// the tilt is -(90 - 83) = -7 degrees about X, which tips the top back towards -Z.
Quaternion SteeringTilt(const ModelTemplate& deck) {
  Vector3 v = Point(deck, "_ForkPoint") - Point(deck, "_HeadsetPoint");
  float a = engine::math::SignedAngle(Vector3(0, 0, 1), v, Vector3(1, 0, 0));
  return engine::math::FromEuler(Vector3(-(90 - a), 0, 0));
}

struct Build {
  Placed fork, frontWheel, rearWheel, headset, bar, leftGrip, rightGrip;
};

// The deck stays at the origin, and the others hang from it in chains: fork then front wheel,
// headset then bar then grips. Each step reads the placement before it, so the order matters.
Build Assemble(const ModelTemplate& deck, const ModelTemplate& fork, const ModelTemplate& headset,
               const ModelTemplate& bar) {
  Build b;
  Quaternion tilt = SteeringTilt(deck);
  b.fork = {Point(deck, "_ForkPoint"), tilt};
  b.frontWheel = {b.fork.Apply(Point(fork, "_FrontWheel")), {}};
  b.rearWheel = {Point(deck, "_RearWheel"), {}};
  b.headset = {Point(deck, "_HeadsetPoint"), tilt};
  b.bar = {b.headset.Apply(Point(headset, "_ClampPoint")), tilt};
  Vector3 mid = b.bar.Apply(Point(bar, "_MidGripPoint"));
  for (auto [grip, name] :
       {std::pair{&b.leftGrip, "_LeftGripPoint"}, std::pair{&b.rightGrip, "_RightGripPoint"}}) {
    grip->position = b.bar.Apply(Point(bar, name));
    // Turns the grip's +X towards the middle of the bar. The right grip sits at positive X, so its
    // axis ends up pointing towards negative X.
    grip->rotation = engine::math::FromToRotation(Vector3(1, 0, 0), mid - grip->position);
  }
  return b;
}

// Gives the low and high corners of the node's mesh. A missing node fails the test and gives a box
// of no size.
std::pair<Vector3, Vector3> Bounds(const ModelTemplate& m, const std::string& node) {
  int n = m.scene.FindNode(node);
  EXPECT_GE(n, 0) << node;
  return n < 0 ? std::pair{Vector3(0), Vector3(0)} : m.scene.MeshBounds(n);
}

// Tries every deck with every fork, because a customer may combine any two. The headset and bar
// are there only because Assemble needs them.
TEST(PartModels, EveryDeckStandsLevelOnEveryFork) {
  std::vector<const ModelTemplate*> decks = {&Default("default_deck")};
  for (auto [p, m] : Products("deck")) decks.push_back(m);
  std::vector<const ModelTemplate*> forks = {&Default("default_fork")};
  for (auto [p, m] : Products("fork")) forks.push_back(m);
  // The default plus at least six products; without this, an empty catalogue would leave the loops
  // almost nothing to check.
  ASSERT_GE(decks.size(), 7u);
  ASSERT_GE(forks.size(), 7u);
  for (const ModelTemplate* deck : decks) {
    for (const ModelTemplate* fork : forks) {
      Build b = Assemble(*deck, *fork, Default("default_headset"), Default("default_handlebar"));
      EXPECT_NEAR(b.frontWheel.position.y, b.rearWheel.position.y, 1e-4f);
      // Equal heights alone would also hold if both wheels were off by the same amount, so the
      // height itself is checked too.
      EXPECT_NEAR(b.frontWheel.position.y, ScooterGeometry::kAxleHeight, 1e-4f);
      EXPECT_NEAR(b.frontWheel.position.x, 0, 1e-5f);
    }
  }
}

TEST(PartModels, DecksFollowTheirCatalogueMeasures) {
  auto decks = Products("deck");
  ASSERT_FALSE(decks.empty());
  const float r125 = 0.0625f;
  for (auto [part, deck] : decks) {
    SCOPED_TRACE(part->name);
    auto [lo, hi] = Bounds(*deck, "Top");
    // The deck's length runs along Z and its width along X. The fallback of 0 makes an absent
    // field fail the comparison.
    EXPECT_NEAR(hi.z - lo.z, PartCatalogue::Millimetres(*part, "Deck Length", 0), 0.001f);
    EXPECT_NEAR(hi.x - lo.x, PartCatalogue::Millimetres(*part, "Deck Width", 0), 0.001f);
    // The head tube leans back by 90 degrees less the head tube angle.
    Vector3 up = Point(*deck, "_HeadsetPoint") - Point(*deck, "_ForkPoint");
    float lean = engine::math::Angle(up, Vector3(0, 1, 0));
    // A head tube angle of 83 degrees must give a lean of 7 degrees from the vertical.
    EXPECT_NEAR(lean, 90 - PartCatalogue::Number(*part, "Head Tube Angle", 0), 0.01f);
    // Angle has no sign, so a tube leaning forward by the same amount would pass the check above.
    EXPECT_LT(up.z, 0) << "the top of the head tube leans back";
    EXPECT_NEAR(glm::length(up), ScooterGeometry::kHeadTubeLength, 1e-5f);
    // Even 125 mm wheels clear the platform at both ends.
    Build b = Assemble(*deck, Default("default_fork"), Default("default_headset"),
                       Default("default_handlebar"));
    // Forward is +Z: the platform's front edge plus a wheel radius must stay behind the front
    // axle, and the rear edge less a radius ahead of the rear one.
    EXPECT_LT(hi.z + r125, b.frontWheel.position.z);
    EXPECT_GT(lo.z - r125, b.rearWheel.position.z);
    // The deck top is a hand's width above the ground, under the head tube's bottom.
    EXPECT_GT(lo.y, 0.06f);
    EXPECT_LT(hi.y, Point(*deck, "_ForkPoint").y);
  }
}

TEST(PartModels, WheelsSitOnTheAxleAtTheirCatalogueSize) {
  // The standard wheel: one node, resting on the ground at the standard axle height.
  auto [dlo, dhi] = Bounds(Default("default_wheel"), "Wheel");
  // With its centre at axle height, the wheel's lowest point must come to height 0, within half a
  // millimetre.
  EXPECT_NEAR(ScooterGeometry::kAxleHeight + dlo.y, 0, 0.0005f);
  auto wheels = Products("wheels");
  ASSERT_GE(wheels.size(), 6u);
  std::set<int> sizes;
  for (auto [part, wheel] : wheels) {
    SCOPED_TRACE(part->name);
    float d = PartCatalogue::Millimetres(*part, "Wheel Size", 0);
    float w = PartCatalogue::Millimetres(*part, "Wheel Width", 0);
    // Rounded, since a float product such as 0.11 * 1000 may fall just under 110 and a plain cast
    // would cut it to 109.
    sizes.insert(static_cast<int>(std::lround(d * 1000)));
    // A product wheel holds a front and a rear node, and each must have the full size by itself.
    for (const char* child : {"Front", "Rear"}) {
      int n = wheel->scene.FindNode(child);
      ASSERT_GE(n, 0) << child;
      EXPECT_EQ(wheel->scene.nodes[static_cast<size_t>(n)].parent, -1) << "a direct child";
      auto [lo, hi] = wheel->scene.MeshBounds(n);
      // The axle runs along X, so the diameter shows in both Y and Z and the width in X.
      EXPECT_NEAR(hi.y - lo.y, d, 0.0005f);
      EXPECT_NEAR(hi.z - lo.z, d, 0.0005f);
      EXPECT_NEAR(hi.x - lo.x, w, 0.002f) << "the tyre's width";
      Vector3 centre = (lo + hi) * 0.5f;
      EXPECT_NEAR(glm::length(centre), 0, 0.0005f) << "centred on the axle";
    }
  }
  // An exact match, so a product in a new size makes this fail until the set is extended.
  EXPECT_EQ(sizes, (std::set<int>{100, 110, 120, 125}));
}

TEST(PartModels, BarsAndGripsFollowTheirCatalogueMeasures) {
  auto bars = Products("bar");
  ASSERT_GE(bars.size(), 6u);
  std::set<std::string> shapes;
  for (auto [part, bar] : bars) {
    SCOPED_TRACE(part->name);
    shapes.insert(PartCatalogue::Text(*part, "Bar Shape", ""));
    auto [lo, hi] = Bounds(*bar, "Bar");
    EXPECT_NEAR(hi.y, PartCatalogue::Millimetres(*part, "Bar Height", 0), 0.025f);
    EXPECT_NEAR(lo.y, 0, 0.001f) << "the stem starts at the origin";
    float width = PartCatalogue::Millimetres(*part, "Bar Width", 0);
    // Each grip point lies half the width from the middle: a 600 mm bar has them at 0.3 and -0.3.
    EXPECT_NEAR(Point(*bar, "_RightGripPoint").x, width / 2, 1e-5f);
    EXPECT_NEAR(Point(*bar, "_LeftGripPoint").x, -width / 2, 1e-5f);
    EXPECT_NEAR(Point(*bar, "_MidGripPoint").x, 0, 1e-5f);
    // On a standard deck the grips end up at a rider's hands: 0.75 to 1.05 m up.
    Build b = Assemble(Default("default_deck"), Default("default_fork"), Default("default_headset"),
                       *bar);
    for (const Placed* g : {&b.leftGrip, &b.rightGrip}) {
      EXPECT_GT(g->position.y, 0.75f);
      EXPECT_LT(g->position.y, 1.05f);
      // The grip's +X points to the bar's middle.
      Vector3 mid = b.bar.Apply(Point(*bar, "_MidGripPoint"));
      // For unit vectors, a dot product above 0.9999 means less than about 0.8 degrees apart.
      EXPECT_GT(glm::dot(g->rotation * Vector3(1, 0, 0), glm::normalize(mid - g->position)),
                0.9999f);
    }
  }
  // Shows that the products between them cover each shape BuildModel accepts, so no shape goes
  // untested above.
  EXPECT_EQ(shapes, (std::set<std::string>{"Straight T", "Bent T", "Y"}));

  for (auto [part, grip] : Products("grips")) {
    SCOPED_TRACE(part->name);
    auto [lo, hi] = Bounds(*grip, "Grip");
    // The grip starts at X = 0, the bar's end, and runs inwards, so its highest X is its length;
    // the plug lies below 0.
    EXPECT_NEAR(hi.x, PartCatalogue::Millimetres(*part, "Grip Length", 0), 0.0005f);
    EXPECT_LT(lo.x, 0) << "the bar end plug sits outside the bar's end";
    EXPECT_NEAR(hi.y + lo.y, 0, 1e-4f) << "round about X";
  }
}

// A leading underscore marks an attach point. Kinds missing from this table, such as wheels or
// clamps, must have none.
TEST(PartModels, EveryModelCarriesTheAttachPointsOfItsKind) {
  const std::map<std::string, std::vector<std::string>> points = {
      {"deck", {"_ForkPoint", "_HeadsetPoint", "_RearWheel"}},
      {"fork", {"_FrontWheel"}},
      {"headset", {"_ClampPoint"}},
      {"bar", {"_LeftGripPoint", "_RightGripPoint", "_MidGripPoint"}}};
  std::vector<const ModelSet::Entry*> all;
  for (const auto& e : TheShop().defaults.entries) all.push_back(&e);
  for (const auto& e : TheShop().products.entries) all.push_back(&e);
  for (const ModelSet::Entry* e : all) {
    SCOPED_TRACE(e->folder + "/" + e->name);
    auto it = points.find(e->kind);
    std::set<std::string> expected;
    if (it != points.end()) expected.insert(it->second.begin(), it->second.end());
    std::set<std::string> found;
    for (const auto& n : e->model.scene.nodes) {
      if (n.name.empty() || n.name[0] != '_') continue;
      // insert reports false for a name already seen, which catches a point that appears twice.
      EXPECT_TRUE(found.insert(n.name).second) << n.name << " twice";
      EXPECT_EQ(n.mesh, -1) << n.name << " is an empty node";
      EXPECT_TRUE(n.children.empty());
      // Placing a part zeroes the point's rotation, so a rotation stored here would have no effect
      // on the result.
      EXPECT_EQ(n.rotation, Quaternion(1, 0, 0, 0)) << n.name << " has no rotation of its own";
    }
    // Comparing whole sets catches a missing point as well as a stray one.
    EXPECT_EQ(found, expected);
  }
}

TEST(PartModels, VariantsHaveTheirMaterialsAndTemplatesNameThem) {
  int checked = 0;
  for (const auto& e : TheShop().products.entries) {
    SCOPED_TRACE(e.folder);
    const ModelTemplate& m = e.model;
    std::string json = TemplateFile::Write(m, e.name, e.name + ".glb", true);
    auto doc = engine::JsonDocument::Parse(json);
    ASSERT_NE(doc, nullptr);
    auto root = doc->root()["nodes"].At(0);
    EXPECT_EQ(root.GetString("model"), "product.glb");
    ASSERT_EQ(root["components"].At(0).GetString("type"), "ABProductData");
    EXPECT_EQ(root["components"].At(0).GetInt("id"), e.productId);
    // Griptape variants swap pictures instead of materials, so the material checks further down do
    // not apply.
    if (e.kind == "griptape") {
      // Pictures: the base one for GriptapeContainer and one per variant, all written.
      std::set<std::string> files;
      for (const auto& f : m.files) files.insert(f.name);
      EXPECT_TRUE(files.count(m.griptapeTexture));
      EXPECT_EQ(m.griptapeTextures.size(), m.options.size());
      for (const auto& t : m.griptapeTextures) EXPECT_TRUE(files.count(t)) << t;
      continue;
    }
    if (m.options.empty()) {
      EXPECT_TRUE(m.colourChanges.empty());
      continue;
    }
    ASSERT_FALSE(m.colourChanges.empty());
    for (const auto& c : m.colourChanges) {
      // Rows are options and columns are meshes, as ProductLook::AddTo fills them: three variants
      // on two meshes give three rows of two names.
      ASSERT_EQ(c.materials.size(), m.options.size());
      for (size_t k = 0; k < m.options.size(); ++k) {
        ASSERT_EQ(c.materials[k].size(), c.meshes.size());
        for (const std::string& name : c.materials[k]) {
          // An empty name belongs to a variant without a colour, which has no material to look
          // for.
          if (!name.empty()) {
            EXPECT_GE(m.scene.FindMaterial(name), 0) << name;
          }
        }
      }
      for (const std::string& mesh : c.meshes) {
        // "." stands for the node the change itself is attached to.
        std::string node = mesh == "." ? c.node : mesh;
        int n = m.scene.FindNode(node);
        ASSERT_GE(n, 0) << node;
        EXPECT_GE(m.scene.nodes[static_cast<size_t>(n)].mesh, 0);
      }
    }
    ++checked;
  }
  // Counts only products that reached the material checks, so the test cannot pass by skipping
  // them all.
  EXPECT_GT(checked, 20);
}

TEST(PartModels, DeckTopsCarryTheGriptapeLayer) {
  std::vector<const ModelTemplate*> decks = {&Default("default_deck")};
  for (auto [p, m] : Products("deck")) decks.push_back(m);
  for (const ModelTemplate* deck : decks) {
    // The slot holds a node name and a primitive index; it must be present before the lines below
    // read it.
    ASSERT_TRUE(deck->griptapeSlot);
    int n = deck->scene.FindNode(deck->griptapeSlot->first);
    ASSERT_GE(n, 0);
    const auto& mesh =
        deck->scene.meshes[static_cast<size_t>(deck->scene.nodes[static_cast<size_t>(n)].mesh)];
    const auto& prim = mesh.primitives[static_cast<size_t>(deck->griptapeSlot->second)];
    EXPECT_TRUE(prim.secondUv);
    EXPECT_EQ(deck->scene.materials[static_cast<size_t>(prim.material)].shader, "Custom/Deck");
    // The griptape picture spans the top: second UVs from 0 to 1 both ways.
    float lo = 1, hi = 0;
    // `lo` and `hi` start at the opposite ends, so a primitive without vertices fails both checks
    // after the loop, as does a UV outside 0 to 1.
    for (const auto& v : prim.geometry.vertices) {
      lo = std::min({lo, v.uv2.x, v.uv2.y});
      hi = std::max({hi, v.uv2.x, v.uv2.y});
      // Allows a slope of up to about 37 degrees from straight up.
      EXPECT_GT(v.normal.y, 0.8f) << "the top faces up";
    }
    EXPECT_NEAR(lo, 0, 1e-6f);
    EXPECT_NEAR(hi, 1, 1e-6f);
  }
}

TEST(PartModels, TheSameSourceGivesTheSameBytes) {
  // Builds every product a second time from the same catalogue; a result that depended on chance
  // or on leftover state would differ in its bytes.
  ModelSet again = ModelSet::FromCatalogue(TheShop().catalogue, nullptr);
  // Stops the test on a different count, as the loop indexes both lists together.
  ASSERT_EQ(again.entries.size(), TheShop().products.entries.size());
  for (size_t i = 0; i < again.entries.size(); ++i) {
    EXPECT_EQ(again.entries[i].model.scene.ToGlb(),
              TheShop().products.entries[i].model.scene.ToGlb())
        << again.entries[i].folder;
  }
}

}  // namespace
}  // namespace scooter::content
