/*
 * Checks how colour variants reach the parts of a built scooter and how the data behind them is
 * made. The fixture puts colour components on the default part templates, starts the scene with a
 * small catalogue and builds a scooter; the tests then recolour it through the builder or the
 * component and read the material names or textures off the meshes. Two tests at the end work
 * without that scene: one builds variants from a product, the other covers registration by name
 * and cloning.
 */
#include "assembly/ChangeColorOption.h"

#include <gtest/gtest.h>

#include "assembly/AssemblyTypes.h"
#include "assembly/GriptapeOptions.h"
#include "assembly/ScooterBuilder.h"
#include "assembly/testdata/PartFixtures.h"
#include "catalogue/testdata/TestControllers.h"
#include "engine/core/LogCapture.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"

namespace scooter {
namespace {

using engine::Material;
using engine::Node;

// Decks are category 22, wheels 42, headsets 47 and griptapes 49. Category 77 belongs to no part
// the builder can recolour, which the first test relies on.
const char* kProducts = R"({"products": [
  {"id": 1, "name": "Deck A", "category": 22, "options": [{"id": 1, "name": "Colour", "values": [
    {"id": 10, "name": "Red", "sku": "DECK-RED"}, {"id": 11, "name": "Blue", "sku": "DECK-BLUE"},
    {"id": 12, "name": "Plain", "sku": "null"}, {"id": 13, "name": "Tiny", "sku": "DK-1"}]}]},
  {"id": 41, "name": "Wheels A", "category": 42, "options": [{"id": 4, "name": "Colour",
    "values": [{"id": 40, "name": "Red", "sku": "WHEEL-RED"},
               {"id": 41, "name": "Blue", "sku": "WHEEL-BLUE"}]}]},
  {"id": 51, "name": "Headset A", "category": 47, "options": [{"id": 5, "name": "Colour",
    "values": [{"id": 50, "name": "Red", "sku": "HEAD-RED"},
               {"id": 51, "name": "Blue", "sku": "HEAD-BLUE"}]}]},
  {"id": 82, "name": "Tape Pro", "category": 49, "model": "tape_pro"},
  {"id": 99, "name": "Stand", "category": 77}
]})";

std::shared_ptr<ProductOptionValue> Value(const std::string& sku) {
  return std::make_shared<ProductOptionValue>(1, "V " + sku, sku);
}

// Two variants "<prefix>-RED" and "<prefix>-BLUE" on the node's own renderer.
ChangeColorOption* AddColours(Node* n, const std::string& prefix) {
  // Options and material sets are filled in step, so index 0 is RED and index 1 is BLUE in both.
  // The node must already have a MeshRenderer. Decks get the deck shader because its griptape
  // property is what makes a recoloured deck take the chosen texture.
  auto* c = n->AddComponent<ChangeColorOption>();
  c->meshRenderers = {n->GetComponent<engine::MeshRenderer>()};
  c->materialIndexes = {0};
  for (const char* colour : {"RED", "BLUE"}) {
    c->options.push_back(Value(prefix + "-" + colour));
    auto m = Material::Create(prefix == "DECK" ? "Custom/Deck" : "Standard");
    m->name = prefix + "-" + colour;
    c->multiMaterials.push_back({{m}});
  }
  return c;
}

// Reads the first slot, the one AddColours lists for replacement. A template mesh that was never
// recoloured has an empty name here.
std::string MaterialName(Node* n) {
  return n->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->name;
}

struct ColourTest : ::testing::Test {
  testing::TestControllers t;
  testing::PartFixtures parts;
  // These references are bound while the fixture is constructed, so t has to stay declared above
  // them.
  ScooterBuilder& b = *t.builder;
  LoadManager& lm = *t.loader;
  engine::LogCapture log;

  void SetUp() override {
    // The colours go onto the templates before a scooter is built, because its parts are copies
    // and carry over whatever components the template has by then.
    parts.SetDefaults(lm);
    AddColours(lm.defaultWheel.get(), "WHEEL");
    AddColours(lm.defaultGrips.get(), "GRIP");
    AddColours(lm.defaultClamp.get(), "CLAMP");
    AddColours(lm.defaultHeadset.get(), "HEAD");
    AddColours(lm.defaultDeck.get(), "DECK");
    // Start-up: the build root, the catalogue, the bundle manifest (which fails
    // against the closed port), the default scooter.
    for (int i = 0; i < 600 && !t.api->IsReady(); ++i) t.scene.Step(1.0f / 60);
    // Stops the test here if 600 steps, 10 seconds of scene time, were not enough. The test
    // catalogue goes in after start-up, so that start-up cannot overwrite it.
    ASSERT_TRUE(t.api->IsReady());
    t.api->CreateProducts(kProducts);
    t.api->CreateCategories(R"({"categories": [{"id": 22, "order": 1}, {"id": 42, "order": 2},
      {"id": 47, "order": 3}, {"id": 49, "order": 4}]})");
    t.api->BuildCategoryLists();
    lm.Init();
    // The scooter from start-up is taken down and a new one built, now with the test catalogue in
    // place.
    b.DeleteScooter();
    t.scene.Step(1.0f / 60);
    b.CreateStartScooter();
    // Drops the messages of start-up, such as the failed manifest, so tests can look for their own
    // messages or for an empty log.
    log.Clear();
  }
};

// One call recolours both wheels or both grips, and categories 44 and 45 both end at the clamp. A
// category without a part is logged instead.
TEST_F(ColourTest, EachCategoryRecoloursItsNodes) {
  b.ChangeProductColor(42, Value("WHEEL-BLUE"));
  EXPECT_EQ(MaterialName(b.frontWheel.get()), "WHEEL-BLUE");
  EXPECT_EQ(MaterialName(b.rearWheel.get()), "WHEEL-BLUE");
  b.ChangeProductColor(48, Value("GRIP-RED"));
  EXPECT_EQ(MaterialName(b.leftGrip.get()), "GRIP-RED");
  EXPECT_EQ(MaterialName(b.rightGrip.get()), "GRIP-RED");
  b.ChangeProductColor(44, Value("CLAMP-BLUE"));  // a compression colour goes to the clamp
  EXPECT_EQ(MaterialName(b.clamp.get()), "CLAMP-BLUE");
  b.ChangeProductColor(45, Value("CLAMP-RED"));
  EXPECT_EQ(MaterialName(b.clamp.get()), "CLAMP-RED");
  b.ChangeProductColor(77, Value("STAND-RED"));
  EXPECT_TRUE(log.Contains("MISSING CHANGE COLOR FOR COMPONEN categoryId: 77"));
  // The other copies of the templates keep their own materials.
  EXPECT_EQ(lm.defaultWheel->GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->name, "");
}

TEST_F(ColourTest, TheSelectionRemembersTheVariant) {
  ASSERT_TRUE(t.products->SelectProduct(41));
  // Value 1 of the wheels is WHEEL-BLUE. The next check compares pointers, so the selection must
  // hold this very object and not a copy.
  auto blue = t.api->GetProduct(41)->colorSizeOption->values[1];
  b.ChangeProductColor(42, blue);
  EXPECT_EQ(t.api->GetProduct(41)->selOptionValue, blue);
  // A new wheel model gets the remembered variant, and so does a new headset.
  b.ChangeWheels(41);
  // Here the variant comes with the selection itself, while the wheels got theirs from
  // ChangeProductColor; both ways must survive a change of model.
  t.products->SelectProduct(51, "HEAD-BLUE");
  b.ChangeHeadset(51);
  t.scene.Step(1.0f / 60);
  EXPECT_EQ(MaterialName(b.frontWheel.get()), "WHEEL-BLUE");
  EXPECT_EQ(MaterialName(b.rearWheel.get()), "WHEEL-BLUE");
  EXPECT_EQ(MaterialName(b.headset.get()), "HEAD-BLUE");
}

// Three cases on the same wheel: an unknown SKU is logged and leaves the material alone, an empty
// one is ignored, and a model without options stays silent even for an unknown SKU. The expected
// list begins with a comma because the message puts one before each known SKU.
TEST_F(ColourTest, UnknownSkusAreLoggedAndEmptyOnesIgnored) {
  auto* c = b.frontWheel->GetComponent<ChangeColorOption>();
  c->Change(*Value("WHEEL-GOLD"));
  EXPECT_TRUE(
      log.Contains("SKU match failed on object!: DefaultWheel\nSearching for SKU: WHEEL-GOLD\n"
                   "Variants: , WHEEL-RED, WHEEL-BLUE"));
  EXPECT_EQ(MaterialName(b.frontWheel.get()), "");
  log.Clear();
  c->Change(*Value(""));
  EXPECT_EQ(log.Count("SKU match failed on object!: DefaultWheel"), 0);
  EXPECT_TRUE(log.Lines().empty());
  // With the options gone the SKU that was logged above returns before the search.
  c->options.clear();
  c->Change(*Value("WHEEL-GOLD"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ColourTest, EmptyMaterialSetsAndEntriesLeaveMeshesAlone) {
  // A model with two meshes: variant 0 has no materials, variant 1 only one for the second.
  auto* second = b.frontWheel->CreateChild("Spokes");
  auto* secondRenderer = testing::PartFixtures::AddMesh(second, {0.01f, 0.01f, 0.01f});
  auto* c = b.frontWheel->GetComponent<ChangeColorOption>();
  // Both lists grow together, since entry i of materialIndexes belongs to mesh i.
  c->meshRenderers.push_back(secondRenderer);
  c->materialIndexes.push_back(0);
  auto spokes = Material::Create("Standard");
  spokes->name = "SPOKES";
  // In variant 1 the null entry stands for the first mesh and keeps SPOKES at index 1, where the
  // second mesh looks for it.
  c->multiMaterials = {MultiMaterial{}, MultiMaterial{{nullptr, spokes}}};
  auto* first = b.frontWheel->GetComponent<engine::MeshRenderer>();
  auto firstBefore = first->sharedMaterials[0];
  auto secondBefore = secondRenderer->sharedMaterials[0];
  c->Change(0);
  // The same pointers as before: an empty set must not even turn the shared materials into
  // instances.
  EXPECT_EQ(first->sharedMaterials[0], firstBefore);
  EXPECT_EQ(secondRenderer->sharedMaterials[0], secondBefore);
  c->Change(1);
  EXPECT_EQ(secondRenderer->sharedMaterials[0]->name, "SPOKES");
  EXPECT_NE(secondRenderer->sharedMaterials[0], spokes);  // the mesh's own instance
  // The null entry replaces nothing, so the first mesh keeps a material with its old shader,
  // though now as an instance.
  EXPECT_NE(first->sharedMaterials[0], nullptr);
  EXPECT_EQ(first->sharedMaterials[0]->shader(), firstBefore->shader());  // its own copy
}

TEST_F(ColourTest, ADeckRecolouredAfterAGriptapeKeepsTheGriptape) {
  auto tape = std::make_shared<engine::Texture>(2, 2);
  int pro = t.api->GetGriptapeIndex(82);
  // The template is put straight into the load manager and the builder's choice is set by hand, so
  // no bundle has to be loaded. The recolouring finds the texture through this index.
  lm.griptapesPrefabs[pro] = parts.Griptape("TapePro", tape);
  b.griptapeId = 82;
  b.griptapeIndex = pro;
  b.ChangeProductColor(22, Value("DECK-RED"));
  auto* r = b.deck->GetComponent<engine::MeshRenderer>();
  // Compares just the first eight characters, the length of DECK-RED, so a suffix on the
  // instance's name would do no harm.
  EXPECT_EQ(r->sharedMaterials[0]->name.substr(0, 8), "DECK-RED");
  EXPECT_EQ(r->sharedMaterials[0]->GetTexture("_GripTape"), tape);
  // The variant's material itself is not changed for other decks.
  auto* c = b.deck->GetComponent<ChangeColorOption>();
  // The texture went onto the deck's instance. Had it gone onto the shared variant material, other
  // decks using that variant would show this griptape too.
  EXPECT_EQ(c->multiMaterials[0].meterials[0]->GetTexture("_GripTape"), nullptr);
}

TEST_F(ColourTest, GriptapeColoursComeFromTheTemplateVariants) {
  auto base = std::make_shared<engine::Texture>(2, 2);
  auto red = std::make_shared<engine::Texture>(2, 2);
  int pro = t.api->GetGriptapeIndex(82);
  Node* tmpl = parts.Griptape("TapePro", base);
  auto* options = tmpl->AddComponent<GriptapeOptions>();
  // Options and textures are parallel: TAPE-RED at index 0 leads to the red texture at index 0.
  options->options = {Value("TAPE-RED")};
  options->griptapeTextures = {red};
  lm.griptapesPrefabs[pro] = tmpl;
  b.griptapeId = 82;
  b.griptapeIndex = pro;
  // A griptape has no mesh of its own to recolour here; the texture goes onto the material that
  // the deck's ChangeGriptape points at.
  b.ChangeProductColor(49, Value("TAPE-RED"));
  auto* g = b.deck->GetComponent<ChangeGriptape>();
  EXPECT_EQ(g->meshRenderer->sharedMaterials[0]->GetTexture("_GripTape"), red);
  // An unknown variant: logged, the deck keeps what it shows.
  b.ChangeGriptapeColor(Value("TAPE-GOLD"));
  EXPECT_TRUE(log.Contains("No griptape texture for option V TAPE-GOLD\non TapePro"));
  EXPECT_EQ(g->meshRenderer->sharedMaterials[0]->GetTexture("_GripTape"), red);
  // A deck swap shows the base texture again.
  b.ChangeBoard(1);
  t.scene.Step(1.0f / 60);
  // The component is fetched again because the earlier pointer belonged to the deck that was
  // swapped out.
  g = b.deck->GetComponent<ChangeGriptape>();
  EXPECT_EQ(g->meshRenderer->sharedMaterials[0]->GetTexture("_GripTape"), base);

  // Without ChangeGriptape on the deck there is no mesh to change, and the builder has to log that
  // rather than use a null pointer.
  engine::DestroyImmediate(g);
  b.ChangeGriptapeColor(Value("TAPE-RED"));
  EXPECT_TRUE(log.Contains("TODO: MISSING ChangeGriptape COMPONENT on deck"));
}

TEST(AddColorDataTest, BuildsTheVariantsOfAProduct) {
  engine::LogCapture log;
  Node n("Model");
  // A product without a colour or size option is logged and leaves the node without a component.
  Product plain;
  ScooterBuilder::AddColorData(&n, plain);
  EXPECT_TRUE(log.Contains("No COLOR/SIZE options"));
  EXPECT_EQ(n.GetComponent<ChangeColorOption>(), nullptr);

  Product p;
  p.colorSizeOption = std::make_shared<ProductOption>();
  auto red = std::make_shared<ProductOptionValue>(5, "Red", "DECK-RED");
  red->inventory_level = 7;
  // Four values go in and two come out: "null" and "SHORT" are dropped, DECK-RED and DECK-BLUE
  // become variants 0 and 1.
  p.colorSizeOption->values = {red, Value("null"), Value("SHORT"), Value("DECK-BLUE")};
  ScooterBuilder::AddColorData(&n, p);
  auto* c = n.GetComponent<ChangeColorOption>();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->options.size(), 2u);
  EXPECT_EQ(c->options[0]->sku, "DECK-RED");
  EXPECT_EQ(c->options[0]->id, 5);
  EXPECT_EQ(c->options[0]->name, "Red");
  EXPECT_NE(c->options[0], red);  // a copy with id, name and sku only
  // The source had 7 in stock, so the 0 shows that the stock level was not copied.
  EXPECT_EQ(c->options[0]->inventory_level, 0);
  // The sets match the options in number, which keeps the two lists parallel, but they start
  // without materials.
  EXPECT_EQ(c->multiMaterials.size(), 2u);
  EXPECT_TRUE(c->multiMaterials[1].meterials.empty());
  // Filled options stay.
  p.colorSizeOption->values = {Value("OTHER-SKU")};
  // The second call carries a single new SKU. The count staying at 2 shows that it neither
  // replaced the variants nor added to them.
  ScooterBuilder::AddColorData(&n, p);
  EXPECT_EQ(c->options.size(), 2u);
}

TEST(AssemblyTypesTest, TemplatesCarryTheComponentsAndCopiesPointAtTheirOwnMeshes) {
  AssemblyTypes::Register();
  for (const char* name : {"ChangeColorOption", "ChangeGriptape", "GriptapeContainer",
                           "GriptapeOptions", "ScooterBuilder", "ProductsManager"})
    EXPECT_TRUE(engine::TypeRegistry::HasComponent(name)) << name;
  auto colours = engine::TypeRegistry::CreateComponent("ChangeColorOption");
  // The whole list is compared, so a field renamed, added or moved in Fields fails here.
  EXPECT_EQ(
      engine::TypeRegistry::FieldNames(*colours),
      (std::vector<std::string>{"meshRenderers", "materialIndexes", "multiMaterials", "options"}));
  auto grip = engine::TypeRegistry::CreateComponent("ChangeGriptape");
  EXPECT_EQ(engine::TypeRegistry::FieldNames(*grip),
            (std::vector<std::string>{"meshRenderer", "materialIndex", "shaderTextureValue"}));
  // The default has to be the property that ChangeColorOption sets, or the two would write to
  // different textures of the same deck.
  EXPECT_EQ(static_cast<ChangeGriptape*>(grip.get())->shaderTextureValue, "_GripTape");

  testing::PartFixtures parts;
  Node* deck = parts.Deck();
  AddColours(deck, "DECK");
  // Mesh references inside the tree must lead to the copy's own renderer afterwards. If they still
  // led to the template, recolouring one scooter would change the template instead of its own
  // part.
  auto copy = engine::CloneTree(*deck);
  auto* c = copy->GetComponent<ChangeColorOption>();
  EXPECT_EQ(c->meshRenderers[0].get(), copy->GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(copy->GetComponent<ChangeGriptape>()->meshRenderer.get(),
            copy->GetComponent<engine::MeshRenderer>());
  EXPECT_EQ(c->options.size(), 2u);
  EXPECT_EQ(c->multiMaterials[1].meterials[0]->name, "DECK-BLUE");
}

}  // namespace
}  // namespace scooter
