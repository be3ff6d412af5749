/*
 * Feeds the scene loader small JSON files and inline strings, then checks the node trees, field
 * values, references, event actions and error texts that come out. A data object and a component
 * defined here are registered once for the suite and give the JSON something to fill; their Fields
 * methods supply the keys the loader matches. Every test starts with an empty template cache, and
 * those that load scenes read the result back through Find and GetComponent. Some later tests swap
 * process-wide settings (the installed model loader, the data path, an environment variable) and
 * put them back, because the tests after them share the same process.
 */
#include "engine/scenefile/SceneLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Scene.h"
#include "engine/device/Application.h"
#include "engine/device/Files.h"
#include "engine/events/EnumNames.h"
#include "engine/events/EventList.h"
#include "engine/events/MethodRegistry.h"
#include "engine/model/samples/SampleScooter.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Instantiate.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/scenefile/ModelLoader.h"
#include "engine/scenefile/Resources.h"

namespace engine {
namespace {

// Folder of the test files, without a trailing slash: the tests append "/scene.json" and the like.
// The build has to define the macro as a string.
const std::string kData = SCENEFILE_TESTDATA;

// Data object for "$id" references. Its `other` field lets one object point at another, which the
// tests use to reach an imported object from a local one.
class Flag : public Object {
  ENGINE_OBJECT(Flag)
 public:
  bool val = false;
  Ptr<Flag> other;
  void Fields(FieldVisitor& v) override {
    v("val", val);
    v("other", other);
  }
};

// The numeric values must agree with the names registered in SetUpTestSuite, Slow as 0 and Fast as
// 1. Reordering the enumerators without changing that table would make "Fast" load as the wrong
// mode.
enum class Mode { Slow, Fast };

// Component with one field for each kind of value the tests load: number, enum, colour, list, data
// object, node, component, event lists and texture. Its methods have visible effects on `count`
// and `on`, so a test can tell which event action ran and with what argument.
class Counter : public Component {
  ENGINE_COMPONENT(Counter)
 public:
  int count = 0;
  Mode mode = Mode::Slow;
  Vector4 tint{1, 1, 1, 1};
  std::vector<float> weights;
  Ptr<Flag> flag;
  Ptr<Node> label;
  Ptr<Counter> target;
  std::vector<Ptr<Node>> nodes;
  EventList onFire;
  EventListOf<bool> onToggle;
  std::shared_ptr<Texture> picture;
  // Left out of Fields, so JSON cannot set it. A true value here can only come from SetOn, which
  // is how the event argument is shown to arrive.
  bool on = false;

  void Click() { ++count; }
  void Add(int n) { count += n; }
  void SetOn(bool b) { on = b; }

  // The strings are the JSON keys and also the names in error texts, such as "Counter.count".
  // Renaming one breaks the test files and the expected messages together.
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("mode", mode);
    v("tint", tint);
    v("weights", weights);
    v("flag", flag);
    v("label", label);
    v("target", target);
    v("nodes", nodes);
    v("onFire", onFire);
    v("onToggle", onToggle);
    v("picture", picture);
  }
};

class SceneLoaderTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The type names, the "Counter.Click" style
  // method names and the enum names have to be known before a file using them is loaded, otherwise
  // the load fails as in the broken-file cases below.
  static void SetUpTestSuite() {
    TypeRegistry::RegisterComponent<Counter>();
    TypeRegistry::RegisterObject<Flag>();
    MethodRegistry::Add<Counter>("Click", &Counter::Click);
    MethodRegistry::Add<Counter>("Add", &Counter::Add);
    MethodRegistry::Add<Counter>("SetOn", &Counter::SetOn);
    EnumNames::Register<Mode>({{"Slow", 0}, {"Fast", 1}});
  }
  // Dropping cached templates makes each test read its files anew, so no result depends on which
  // test ran earlier. Echo is off because the failing loads log their errors on purpose.
  void SetUp() override {
    SceneLoader::ClearCache();
    Log::SetEcho(false);
  }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(SceneLoaderTest, FillsNodesFieldsReferencesAndObjects) {
  Scene scene;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadScene(kData + "/scene.json", scene, &error)) << error;
  Node* root = scene.Find("/Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->layer(), Layers::kUI);
  EXPECT_EQ(root->Find("Panel/Label")->layer(), Layers::kUI);  // layer applies to the subtree
  EXPECT_EQ(root->localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(root->localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root->localScale(), Vector3(2, 2, 2));

  auto* c = root->GetComponent<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->count, 5);
  EXPECT_EQ(c->mode, Mode::Fast);
  // The file's alpha is an eight-bit step, 128 of 255, or about 0.502. The tolerance absorbs float
  // rounding.
  EXPECT_NEAR(c->tint.w, 128 / 255.0f, 1e-6);
  EXPECT_EQ(c->weights, (std::vector<float>{0.5f, 1.5f}));
  Node* panel = root->FindChild("Panel");
  Node* label = panel->FindChild("Label");
  EXPECT_EQ(c->label.get(), label);
  EXPECT_EQ(c->target.get(), panel->GetComponent<Counter>());
  // The three entries resolve to the node holding the component, its child and its grandchild, in
  // the order the file lists them.
  ASSERT_EQ(c->nodes.size(), 3u);
  EXPECT_EQ(c->nodes[0].get(), root);
  EXPECT_EQ(c->nodes[1].get(), panel);
  EXPECT_EQ(c->nodes[2].get(), label);
  EXPECT_EQ(panel->GetComponent<Counter>()->label.get(), label);

  // One data object, shared by both components; an imported one referenced from it.
  ASSERT_NE(c->flag.get(), nullptr);
  // Compares addresses, not values: two equal copies of the object would fail here.
  EXPECT_EQ(c->flag.get(), panel->GetComponent<Counter>()->flag.get());
  EXPECT_TRUE(c->flag->val);
  ASSERT_NE(c->flag->other.get(), nullptr);
  EXPECT_TRUE(c->flag->other->val);
}

TEST_F(SceneLoaderTest, EventActionsCallBoundMethodsWithFixedAndEventArguments) {
  Scene scene;
  ASSERT_TRUE(SceneLoader::LoadScene(kData + "/scene.json", scene));
  Node* root = scene.Find("/Root");
  auto* c = root->GetComponent<Counter>();
  auto* panelCounter = root->Find("Panel")->GetComponent<Counter>();
  int codeListener = 0;
  c->onFire.AddListener([&] { ++codeListener; });
  // Runs the actions from the file as well as the listener just added. The panel's count goes from
  // 0 to 1 by Click and then to 11 by Add(10).
  c->onFire.Invoke();
  EXPECT_EQ(panelCounter->count, 11);  // Click, then Add(10)
  EXPECT_FALSE(root->Find("Panel/Label")->activeSelf());
  EXPECT_EQ(codeListener, 1);
  // The true passed here is handed on to SetOn as the event's own argument, whereas Add got its 10
  // from the file.
  c->onToggle.Invoke(true);
  EXPECT_TRUE(panelCounter->on);

  // A destroyed target is skipped.
  DestroyImmediate(root->Find("Panel"));
  // `panelCounter` belonged to the destroyed node and must not be read any more. Only the code
  // listener can still be checked, and it moves from 1 to 2.
  c->onFire.Invoke();
  EXPECT_EQ(codeListener, 2);
}

TEST_F(SceneLoaderTest, IncludedTemplatesAreIndependentCopiesWithTheirOwnReferences) {
  Scene scene;
  ASSERT_TRUE(SceneLoader::LoadScene(kData + "/scene.json", scene));
  Node* row1 = scene.Find("/Root/Row1");
  Node* row2 = scene.Find("/Root/Row2");
  ASSERT_TRUE(row1 && row2);
  EXPECT_FALSE(row2->activeSelf());
  auto* c1 = row1->GetComponent<Counter>();
  auto* c2 = row2->GetComponent<Counter>();
  // The template's relative path has to resolve inside each copy. If both labels pointed into one
  // row, firing row1 below would change the wrong counter.
  EXPECT_EQ(c1->label.get(), row1->FindChild("Txt_Name"));
  EXPECT_EQ(c2->label.get(), row2->FindChild("Txt_Name"));
  EXPECT_EQ(c1->flag.get(), c2->flag.get());  // the template's data object is shared
  c1->onFire.Invoke();
  EXPECT_EQ(row1->FindChild("Txt_Name")->GetComponent<Counter>()->count, 1);
  EXPECT_EQ(row2->FindChild("Txt_Name")->GetComponent<Counter>()->count, 0);

  // Instantiate copies the actions and points them into the copy; listeners added by code
  // stay with the original.
  int calls = 0;
  // Added before the copy is made; otherwise the check for zero listeners on the copy would prove
  // nothing.
  c1->onFire.AddListener([&] { ++calls; });
  Node* copy = Instantiate(*row1, scene.Find("/Root"));
  auto* cc = copy->GetComponent<Counter>();
  EXPECT_EQ(cc->onFire.listenerCount(), 0);
  cc->onFire.Invoke();
  EXPECT_EQ(copy->FindChild("Txt_Name")->GetComponent<Counter>()->count, 2);  // copied 1, +1
  // Still 1 from the earlier Invoke on row1. A copied action that kept its old target would have
  // raised this to 2.
  EXPECT_EQ(row1->FindChild("Txt_Name")->GetComponent<Counter>()->count, 1);
  EXPECT_EQ(calls, 0);
}

TEST_F(SceneLoaderTest, EntriesOnAnIncludedNodeAdjustTheTemplatesComponents) {
  Scene scene;
  std::string error;
  // The JSON comes from the string; the adjust.json path supplies the name for messages and the
  // folder in which "row.json" is looked up.
  ASSERT_TRUE(SceneLoader::LoadSceneText(R"({"nodes": [{
      "include": "row.json", "name": "Row3",
      "components": [{"type": "Counter", "count": 7}],
      "children": [{"find": "Txt_Name", "active": false,
                    "components": [{"type": "Counter", "count": 3}]},
                   {"name": "Extra"}]}]})",
                                         kData + "/adjust.json", scene, &error))
      << error;
  Node* row = scene.Find("/Row3");
  ASSERT_NE(row, nullptr);
  // The template already has a Counter, so the entry changes that one. A size of 2 would mean the
  // entry had added a second component.
  EXPECT_EQ(row->GetComponents<Counter>().size(), 1u);
  auto* c = row->GetComponent<Counter>();
  EXPECT_EQ(c->count, 7);
  EXPECT_EQ(c->label.get(), row->FindChild("Txt_Name"));  // the template's own reference stays
  EXPECT_EQ(row->FindChild("Txt_Name")->GetComponent<Counter>()->count, 3);
  EXPECT_FALSE(row->FindChild("Txt_Name")->activeSelf());
  EXPECT_NE(row->FindChild("Extra"), nullptr);
}

// One broken input and the error it must give. `message` is written relative to the data folder,
// "$D" inside it stands for that folder, and a trailing space means that only the beginning of the
// error is compared. An empty message belongs to the "not JSON" case, which has its own check.
struct BrokenCase {
  const char* what;
  const char* json;
  const char* message;  // the whole error text
};

TEST_F(SceneLoaderTest, BrokenFilesFailWithOneMessageNamingTheirPlace) {
  // The place in a message is the node path, with "?" for a node that has no name yet, then the
  // component and field, as in "/A/?: name". The out-of-range case uses 3000000000 because it is a
  // whole number but exceeds 2147483647, the largest 32-bit int.
  const BrokenCase cases[] = {
      {"not JSON", R"({"nodes": [)", ""},
      {"unknown top-level key", R"({"node": []})",
       "bad.json: /: node: unknown key (import, objects, nodes)"},
      {"unknown component type",
       R"({"nodes": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Countr"}]}]}]})",
       "bad.json: /A/B: components[0].type: unknown component type \"Countr\""},
      {"unknown field",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "cont": 1}]}]})",
       "bad.json: /A: Counter.cont: unknown field of Counter"},
      {"wrong value kind",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "count": "five"}]}]})",
       "bad.json: /A: Counter.count: expected a whole number, not \"five\""},
      {"number out of range",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "count": 3000000000}]}]})",
       "bad.json: /A: Counter.count: the number 3000000000 is out of range"},
      {"unknown enum value",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "mode": "Medium"}]}]})",
       "bad.json: /A: Counter.mode: unknown value \"Medium\" (one of Slow, Fast)"},
      {"bad colour",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "tint": "#GG0000"}]}]})",
       "bad.json: /A: Counter.tint: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", not "
       "\"#GG0000\""},
      {"unknown path",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "label": "Panel/Missing"}]}]})",
       "bad.json: /A: Counter.label: no node at \"Panel/Missing\""},
      {"unknown absolute path",
       R"({"nodes": [{"name": "A", "children": [{"name": "C", "components": [{"type": "Counter", "label": "/A/X"}]}]}]})",
       "bad.json: /A/C: Counter.label: no node at \"/A/X\""},
      {"path without the component",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "target": "B"}], "children": [{"name": "B"}]}]})",
       "bad.json: /A: Counter.target: node \"/A/B\" has nothing this field can hold "
       "(Ptr<Counter>)"},
      {"unknown data object",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "flag": "$nope"}]}]})",
       "bad.json: /A: Counter.flag: no data object \"$nope\" in this file"},
      {"unknown data object type", R"({"objects": [{"id": "f", "type": "Flg"}]})",
       "bad.json: $f: type: unknown data object type \"Flg\""},
      {"unknown method",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "onFire": [{"target": ".", "call": "Counter.Clik"}]}]}]})",
       "bad.json: /A: Counter.onFire[0].call: unknown method \"Counter.Clik\""},
      {"method target missing",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "onFire": [{"target": "B", "call": "Counter.Click"}]}], "children": [{"name": "B"}]}]})",
       "bad.json: /A: Counter.onFire[0].target: node \"/A/B\" has no Counter for "
       "\"Counter.Click\""},
      {"missing argument",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "onFire": [{"target": ".", "call": "Counter.Add"}]}]}]})",
       "bad.json: /A: Counter.onFire[0].arg: \"Counter.Add\" needs a int argument"},
      {"argument of the wrong kind",
       R"({"nodes": [{"name": "A", "components": [{"type": "Counter", "onFire": [{"target": ".", "call": "Node.SetActive", "arg": 1}]}]}]})",
       "bad.json: /A: Counter.onFire[0].arg: expected a bool argument, not 1"},
      {"unknown node key", R"({"nodes": [{"name": "A", "childs": []}]})",
       "bad.json: /A: childs: unknown node key"},
      {"nameless node", R"({"nodes": [{"name": "A", "children": [{"active": true}]}]})",
       "bad.json: /A/?: name: a node needs a name"},
      {"unknown layer", R"({"nodes": [{"name": "A", "layer": "Nope"}]})",
       "bad.json: /A: layer: unknown layer \"Nope\""},
      {"missing include",
       R"({"nodes": [{"name": "A", "children": [{"include": "missing.json"}]}]})",
       "missing.json: cannot read the file"},
      {"finding a node that is not in the template",
       R"({"nodes": [{"include": "row.json", "name": "R", "children": [{"find": "Txt_Nam"}]}]})",
       "bad.json: /R: children[0].find: no node \"Txt_Nam\" in the template"},
      {"finding in a node that is not from a template",
       R"({"nodes": [{"name": "A", "children": [{"find": "B"}]}]})",
       "bad.json: /A: children[0].find: only a node made from a template has nodes to find"},
      {"missing model", R"({"nodes": [{"name": "A", "children": [{"model": "deck.glb"}]}]})",
       "bad.json: /A/?: model: cannot load \"$D/deck.glb\": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene scene;
    std::string error;
    // Created inside the loop so that the count below covers this case alone.
    LogCapture log;
    EXPECT_FALSE(SceneLoader::LoadSceneText(c.json, kData + "/bad.json", scene, &error));
    // Messages name the file as it was given; "$D" stands for the data folder.
    std::string expected = kData + "/" + c.message;
    // Each pass replaces the first "$D" left, two characters long, until none is found. The
    // missing-model text thus ends with the full path of deck.glb in the data folder, followed by
    // a colon and a space.
    for (size_t at; (at = expected.find("$D")) != std::string::npos;)
      expected.replace(at, 2, kData);
    // rfind with position 0 can match only at the start, so it serves as a "begins with" test. It
    // is used where the tail is the JSON parser's or model importer's own wording; the remaining
    // cases must match to the last character.
    if (std::string(c.what) == "not JSON")
      EXPECT_EQ(error.rfind(kData + "/bad.json: not valid JSON", 0), 0u) << error;
    else if (expected.back() == ' ')  // ends with the importer's own reason
      EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
    else
      EXPECT_EQ(error, expected);
    EXPECT_TRUE(scene.RootNodes().empty()) << "nothing of a broken file reaches the scene";
    int loaderLines = 0;
    // Each comparison adds 0 or 1, so this counts the lines that begin with the loader's prefix. A
    // failure must be logged once, not again at every level of nesting.
    for (auto& line : log.Lines()) loaderLines += line.text.rfind("scene file: ", 0) == 0;
    EXPECT_EQ(loaderLines, 1);
  }
}

TEST_F(SceneLoaderTest, IncludeCycleIsAnError) {
  Scene scene;
  std::string error;
  // Without cycle detection this load would keep including files and not return.
  EXPECT_FALSE(SceneLoader::LoadScene(kData + "/cycle_a.json", scene, &error));
  EXPECT_NE(error.find("includes itself"), std::string::npos) << error;
}

TEST_F(SceneLoaderTest, ModelsArePlacedThroughTheInstalledLoader) {
  struct Boxes : ModelLoader {
    std::string asked;
    std::unique_ptr<Node> LoadModel(const std::string& path, std::string*) override {
      asked = path;
      auto n = std::make_unique<Node>("model");
      n->CreateChild("_ForkPoint");
      return n;
    }
  } loader;
  ModelLoader::SetCurrent(&loader);
  Scene scene;
  std::string error;
  bool ok = SceneLoader::LoadSceneText(
      R"({"nodes": [{"name": "Build", "children": [{"model": "models/deck.glb", "name": "Deck"}]}]})",
      kData + "/s.json", scene, &error);
  // Must come before the ASSERT below: a failed ASSERT leaves the function at once, and the
  // installed pointer would then outlive the local `loader`.
  ModelLoader::SetCurrent(nullptr);
  ASSERT_TRUE(ok) << error;
  EXPECT_EQ(loader.asked, kData + "/models/deck.glb");
  // The loader's root is called "model", but the entry's "name" replaces that with "Deck". The
  // child it brought along stays beneath it.
  EXPECT_NE(scene.Find("/Build/Deck/_ForkPoint"), nullptr);
}

TEST_F(SceneLoaderTest, GltfModelsArePlacedAsSubtreesByDefault) {
  std::string dir = ::testing::TempDir() + "scenefile_models";
  ASSERT_TRUE(Files::CreateDirectory(dir));
  auto glb = SampleScooterGlb();
  // The view only borrows the bytes in `glb`, which lives until the end of the test. Passing the
  // size explicitly matters because binary data can contain zero bytes.
  ASSERT_TRUE(Files::WriteAllBytes(
      dir + "/scooter.glb",
      std::string_view(reinterpret_cast<const char*>(glb.data()), glb.size())));
  Scene scene;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadSceneText(
      R"({"nodes": [{"name": "ObjParent", "children": [
          {"model": "scooter.glb", "transform": {"position": [0, 0, 2]}}]}]})",
      dir + "/build.json", scene, &error))
      << error;
  // The entry gives no "name", so the node takes the file name without its extension.
  Node* model = scene.Find("/ObjParent/scooter");  // named after the file
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->localPosition(), Vector3(0, 0, 2));
  EXPECT_NE(model->FindDeep("_ForkPoint"), nullptr);
}

TEST_F(SceneLoaderTest, GeneratedContentIsFoundAfterTheDataFolder) {
  std::string saved = Application::dataPath();
  Application::SetDataPath(kData + "/content");
  // The data folder has no prefabs/Fork; the generated content has, and its Deck is not used.
  std::string generated = ::testing::TempDir() + "/generated_content";
  ASSERT_TRUE(Files::WriteAllBytes(
      generated + "/prefabs/Fork/product.json",
      R"({"nodes": [{"name": "product", "children": [{"name": "_FrontWheel"}]}]})"));
  ASSERT_TRUE(Files::WriteAllBytes(generated + "/prefabs/Deck/product.json",
                                   R"({"nodes": [{"name": "generated"}]})"));
  setenv("SCOOTER_GENERATED_CONTENT_DIR", generated.c_str(), 1);
  // Emptied after both the data path and the variable are set, so that templates cached under the
  // old settings cannot answer the lookups below.
  Resources::ClearCache();
  const Node* fork = Resources::LoadTemplate("prefabs/Fork/product");
  ASSERT_NE(fork, nullptr);
  EXPECT_NE(fork->FindDeep("_FrontWheel"), nullptr);
  const Node* deck = Resources::LoadTemplate("prefabs/Deck/product");
  ASSERT_NE(deck, nullptr);
  // Both folders hold a prefabs/Deck/product, and the generated one has a root named "generated".
  // Any other name shows that the data folder won.
  EXPECT_NE(deck->name(), "generated");
  unsetenv("SCOOTER_GENERATED_CONTENT_DIR");
  // Cleared again so that the Fork found in the generated folder is not served to a later test.
  Resources::ClearCache();
  Application::SetDataPath(saved);
}

TEST_F(SceneLoaderTest, ResourcesReadByResourcePath) {
  std::string saved = Application::dataPath();
  Application::SetDataPath(kData + "/content");
  Resources::ClearCache();
  auto doc = Resources::LoadText("json/doc");
  ASSERT_TRUE(doc.has_value());
  EXPECT_NE(doc->find("world"), std::string::npos);
  EXPECT_FALSE(Resources::LoadText("json/none").has_value());
  LogCapture log;
  // A scene.json does exist one level above the content folder, so this path is one that could
  // lead to a real file.
  EXPECT_FALSE(Resources::LoadText("../scene").has_value());  // stays inside the folder
  const Node* deck = Resources::LoadTemplate("prefabs/Deck/product");
  ASSERT_NE(deck, nullptr);
  EXPECT_NE(deck->Find("_ForkPoint"), nullptr);
  // The same pointer both times: Resources hands out its cached tree as const, unlike
  // SceneLoader::LoadTemplate, which gives a fresh copy on each call. Callers that want to change
  // it need their own copy.
  EXPECT_EQ(Resources::LoadTemplate("prefabs/Deck/product"), deck);  // loaded once
  // The data folder has no Fork; the test above finds one only while its environment variable
  // points at the generated content.
  EXPECT_EQ(Resources::LoadTemplate("prefabs/Fork/product"), nullptr);

  // Pictures become textures, for fields that hold one.
  Scene scene;
  std::string error;
  ASSERT_TRUE(SceneLoader::LoadSceneText(
      R"({"nodes": [{"name": "A", "components": [{"type": "Counter",
          "picture": {"picture": "sprites/dot"}}]}]})",
      kData + "/p.json", scene, &error))
      << error;
  auto* c = scene.Find("/A")->GetComponent<Counter>();
  ASSERT_NE(c->picture, nullptr);
  EXPECT_EQ(c->picture->width(), 4);
  EXPECT_EQ(c->picture->height(), 2);
  // Comparing shared pointers compares addresses, so the field and a direct load must share one
  // texture, not two equal ones.
  EXPECT_EQ(c->picture, Resources::LoadTexture("sprites/dot"));
  // Reuses the scene and `error` of the successful load. The exact match below also shows that a
  // picture which cannot be found fails the whole load instead of leaving the field null.
  EXPECT_FALSE(SceneLoader::LoadSceneText(
      R"({"nodes": [{"name": "A", "components": [{"type": "Counter",
          "picture": {"picture": "sprites/none"}}]}]})",
      kData + "/p.json", scene, &error));
  EXPECT_EQ(error, kData + "/p.json: /A: Counter.picture: no picture \"sprites/none\"");
  Application::SetDataPath(saved);
}

}  // namespace
}  // namespace engine
